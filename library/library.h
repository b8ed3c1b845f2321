#pragma once

#include <QObject>

namespace kraeved {

class DiscPaths;
class SoundService;
class TForm1;
class UsageNotice;

// The library and About pages.
class Library : public QObject {
    Q_OBJECT
public:
    // `maintainer`: descriptions and index files may be written (MaintainerMode). The usage
    // notice comes before every export of an article.
    Library(TForm1 &form, const DiscPaths &disc, SoundService &sound, bool maintainer,
            UsageNotice &usageNotice);

    void LoadBookList();
    void SelectBook(bool focus);
    int LoadArticle(bool focus);
    void LoadAboutList();
    void ShowAboutEntry(bool focus);

private:
    TForm1 &m_form;
    const DiscPaths &m_disc;
    SoundService &m_sound;
    bool m_maintainer = false;
    UsageNotice &m_usageNotice;
};

} // namespace kraeved
