#pragma once

#include <QObject>

#include <Qt>

class QPoint;

namespace kraeved {

class MainStage;

// The album's navigation handlers: theme and section choice, stepping through a section,
// variants, neighbouring sections, the viewer and the slide show.
class Navigation : public QObject {
    Q_OBJECT
public:
    explicit Navigation(MainStage &stage);

    // Contents page.
    void ComboBox1Change();
    void ListBox1Click();
    void ListBox1DblClick();

    // Stepping through the section: first, previous, next, last.
    void BitBtn3Click();
    void BitBtn1Click();
    void BitBtn2Click();
    void BitBtn4Click();

    // Variants of the photograph on display: old, new, plan-scheme.
    void SpeedButton1Click();
    void SpeedButton2Click();
    void SpeedButton3Click();

    // Previous and next section.
    void Button1Click();
    void Button2Click();

    // A mouse button pressed on the photograph: the left one opens the full-size viewer.
    void Image1MouseDown(Qt::MouseButton button);

    // The slide show: switched on and off, and its one-second tick.
    void CheckBox9Click();
    void Timer5Timer();

    // Seconds left until the slide show moves on; meaningful while the show runs.
    int SlideCountdown = 0;

private:
    void moveSection(int delta);
    int slideInterval() const;

    MainStage &m_stage;
};

} // namespace kraeved
