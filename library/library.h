#pragma once

#include <QObject>

namespace kraeved {

class MainStage;

// The library and About pages.
class Library : public QObject {
    Q_OBJECT
public:
    explicit Library(MainStage &stage);

    void LoadBookList();
    void SelectBook(bool focus);
    int LoadArticle(bool focus);
    void LoadAboutList();
    void ShowAboutEntry(bool focus);

private:
    MainStage &m_stage;
};

} // namespace kraeved
