// The settings page of the main window: its controls, made, named and placed.

#include <QGraphicsLayout>
#include <QLinearGradient>
#include <QtCharts/QChart>
#include <QtCharts/QPieSlice>

#include "platform/widgets/accessibleparts.h"
#include "platform/widgets/cursors.h"
#include "ui/formkit.h"
#include "ui/formwidgets.h"
#include "ui/uitexts.h"

namespace kraeved {

using namespace formkit;

namespace {

// The captions are UTF-8 literals; decoding them explicitly keeps the Cyrillic text intact.
QString s(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

} // namespace

// Builds two columns on one panel: option frames and program statistics on the left, database
// statistics, chart and credits on the right. It makes the controls and their starting texts but
// connects no signals. Call it once per page object, as a second call would overwrite the member
// pointers.
void SettingsPage::build(QWidget *page)
{
    settingsPanel = named(panel(page, {1, 1, 784, 499}, true), "Panel8");
    QWidget *p = settingsPanel;
    const QString optionHint = s("Выключение этой опции ускорит загрузку программы");

    // The left-hand frames are stacked with gaps of 4: 6 to 84, 88 to 170, 174 to 236 and 240 to
    // 344. A change in one height means moving the frames below it.
    programOptionsFrame =
        named(groupBox(p, s(" Настройка параметров программы: "), {8, 6, 378, 78}), "GroupBox9");
    maximiseOption =
        named(checkBox(programOptionsFrame, s("При запуске разворачивать на полный экран"),
                       {10, 16, 360, 17}),
              "CheckBox4");
    previewOption = named(
        checkBox(programOptionsFrame, s("Включить предпросмотр фотографий"), {10, 36, 360, 17}),
        "CheckBox2");
    previewOption->setToolTip(optionHint);
    previewHintsOption =
        named(checkBox(programOptionsFrame, s("Всплывающие подсказки в предпросмотре"),
                       {10, 56, 360, 17}),
              "CheckBox7");
    previewHintsOption->setToolTip(optionHint);

    effectsFrame =
        named(groupBox(p, s(" Визуальные эффекты для привлечения внимания: "), {8, 88, 378, 82}),
              "GroupBox10");
    blinkNewOption = named(
        checkBox(effectsFrame, s("Мигание кнопки   [ Новое фото этого места ]"), {10, 16, 360, 17}),
        "CheckBox1");
    blinkPlanOption =
        named(checkBox(effectsFrame, s("Мигание кнопки   [ План - схема ]"), {10, 36, 360, 17}),
              "CheckBox5");
    // Narrower than the options above to leave room for the list: it ends at 10 + 232 = 242 and
    // the list starts at 244.
    flashDescriptionOption =
        named(checkBox(effectsFrame, s("Мигание описания и даты фотографии:"), {10, 58, 232, 17}),
              "CheckBox8");
    // The order of the items fixes their indexes: 0 is the first five times, 1 is without end.
    // Code that reads or stores the index depends on it.
    flashModeList =
        named(dropDownList(effectsFrame, {244, 56, 124, 21}, {s("Первые 5 раз"), s("Всегда")}),
              "ComboBox8");

    soundFrame = named(groupBox(p, s(" Звук: "), {8, 174, 378, 62}), "GroupBox13");
    eventSoundOption = named(
        checkBox(soundFrame, s("Звуковая поддержка событий"), {10, 16, 360, 17}), "CheckBox6");
    continuousMusicOption =
        named(checkBox(soundFrame, s("Непрерывное воспроизведение музыки:"), {10, 38, 232, 17}),
              "CheckBox3");
    // Index 0 is random order, 1 is in sequence; keep the order when adding items.
    songOrderList =
        named(dropDownList(soundFrame, {244, 36, 124, 21}, {s("Случайно"), s("По порядку")}),
              "ComboBox5");

    // Each statistics value: a bold right-aligned field and its caption to the right.
    auto row = [](QGroupBox *box, int index, QLineEdit **field, QLabel **caption,
                  const char *fieldName, const char *captionName, const char *text) {
        // Rows are 21 apart and fields 19 high. Index 6 starts at 142 and ends at 161, inside the
        // 170 high frame; an eighth row would end at 182 and need a taller frame. The field and
        // caption go back through the pointers into the page's members.
        const int y = 16 + index * 21;
        *field = valueField(box, {10, y, 90, 19});
        (*field)->setObjectName(QString::fromLatin1(fieldName));
        *caption = label(box, QString::fromUtf8(text), QPoint(106, y + 3));
        (*caption)->setObjectName(QString::fromLatin1(captionName));
    };

    // Seven rows, whose indexes must stay unique, as two rows with the same index would lie on top
    // of each other. No values are set here.
    infoBaseFrame = named(groupBox(p, s(" Статистика информационной базы: "), {392, 6, 386, 170}),
                          "GroupBox12");
    row(infoBaseFrame, 0, &infoBaseDateField, &infoBaseDateCaption, "Memo10", "Label14",
        "- дата обновления");
    row(infoBaseFrame, 1, &photoCountField, &photoCountCaption, "Memo6", "Label15",
        "- всего фотографий в Фотоальбоме, из них:");
    row(infoBaseFrame, 2, &oldPhotoCountField, &oldPhotoCountCaption, "Memo7", "Label16",
        "- старых фотографий");
    row(infoBaseFrame, 3, &newPhotoCountField, &newPhotoCountCaption, "Memo8", "Label17",
        "- новых");
    row(infoBaseFrame, 4, &planCountField, &planCountCaption, "Memo9", "Label18", "- план-схем");
    row(infoBaseFrame, 5, &articleCountField, &articleCountCaption, "Memo12", "Label19",
        "- текстовых документов в Библиотеке");
    row(infoBaseFrame, 6, &filmCountField, &filmCountCaption, "Memo11", "Label20",
        "- видеофрагментов в Кинозале");

    auto *chart = new QChart;
    chart->setObjectName(QStringLiteral("Chart1Chart"));
    chart->setTitle(s("Графическое представление содержимого Фотоальбома"));
    chart->setTitleFont(pixelFont(QStringLiteral("Arial"), 12, true));
    chart->setTitleBrush(QBrush(Qt::black));
    chart->legend()->setVisible(false);
    chart->setMargins(QMargins(2, 2, 2, 2));
    // The layout has margins of its own besides those of the chart; clearing them leaves more of
    // the small view to the pie.
    chart->layout()->setContentsMargins(0, 0, 0, 0);
    chart->setBackgroundRoundness(0);
    QLinearGradient gradient(0, 0, 0, 1);
    // In this mode the coordinates are fractions of the painted shape, so 0 to 1 spans its full
    // height. Otherwise the gradient would run over a single unit and look like one flat colour.
    gradient.setCoordinateMode(QGradient::ObjectBoundingMode);
    gradient.setColorAt(0, QColor(192, 192, 192));
    gradient.setColorAt(1, QColor(255, 255, 255));
    chart->setBackgroundBrush(gradient);
    chart->setBackgroundPen(Qt::NoPen);
    contentSeries = named(new QPieSeries(chart), "Series1");
    // The chart takes ownership of the series. It holds no slices yet, so there is no pie to see
    // until some are added through contentSeries.
    chart->addSeries(contentSeries);
    contentChart = named(new QChartView(chart, p), "Chart1");
    // The view owns the chart; making it the chart's QObject parent as well puts the series
    // (held by the chart) among the form's descendants, so findChild reaches contentSeries.
    chart->setParent(contentChart);
    contentChart->setGeometry(392, 180, 389, 169);
    contentChart->setRenderHint(QPainter::Antialiasing);
    contentChart->setFrameStyle(QFrame::NoFrame);
    contentChart->setRubberBand(QChartView::NoRubberBand);

    // Four rows fit: the last starts at 16 + 3 * 21 = 79 and ends at 98 in a frame 104 high.
    programStatsFrame = named(
        groupBox(p, s(" Статистика программы-обработчика: "), {8, 240, 378, 104}), "GroupBox14");
    row(programStatsFrame, 0, &releaseDateField, &releaseDateCaption, "Memo13", "Label21",
        "- дата обновления");
    row(programStatsFrame, 1, &runCountField, &runCountCaption, "Memo2", "Label26",
        "- количество запусков");
    row(programStatsFrame, 2, &workingTimeField, &workingTimeCaption, "Memo1", "Label27",
        "- отработано времени");
    row(programStatsFrame, 3, &exportCountField, &exportCountCaption, "Memo3", "Label28",
        "- операций экспорта");
    // The date is a fixed text of the program; the other three fields start at zero instead of
    // blank until something sets them.
    releaseDateField->setText(s(uitexts::ReleaseDate));
    runCountField->setText(s("0"));
    workingTimeField->setText(s("0:00:00"));
    exportCountField->setText(s("0"));

    webSiteLink = named(label(p, s(uitexts::WebSite), QPoint(16, 354)), "Label30");
    makeLink(webSiteLink, 13);
    webSiteLink->setToolTip(s("Сходить на сайт программы"));
    wishesLabel =
        named(label(p, s("Свои пожелания направляйте по адресу:"), QPoint(16, 380)), "Label10");
    wishesMailLink = named(label(p, s(uitexts::AuthorEmail), QPoint(16, 398)), "Label11");
    makeLink(wishesMailLink, 13);
    wishesMailLink->setToolTip(s("Написать письмо автору"));

    // The whole panel presents itself as one link, and the labels lying on it repeat its cursor
    // and tooltip below.
    creditsPanel = named(panel(p, {392, 356, 386, 116}, true), "Panel4");
    creditsPanel->setCursor(screenCursor(ScreenCursor::Hand));
    creditsPanel->setToolTip(s("Написать письмо автору"));
    markAsLink(creditsPanel);
    creditsHeadingLabel =
        named(label(creditsPanel, s(uitexts::CreditsHeadingEn), QPoint(12, 8)), "Label7");
    creditsHeadingLabel->setFont(pixelFont(QStringLiteral("Arial"), 14, true));
    creditsMakerLabel = named(label(creditsPanel, s(uitexts::MakerName), QPoint(12, 32)), "Label8");
    creditsMakerLabel->setFont(pixelFont(QStringLiteral("Arial"), 32, true, true));
    setTextColour(creditsMakerLabel, QColor(0, 0, 255));
    creditsRightsLabel =
        named(label(creditsPanel, s(uitexts::CreditsRightsEn), QPoint(60, 88)), "Label9");
    for (QLabel *l : {creditsHeadingLabel, creditsMakerLabel, creditsRightsLabel}) {
        l->setCursor(screenCursor(ScreenCursor::Hand));
        l->setToolTip(s("Написать письмо автору"));
        // Must follow the setFont calls: the heading and the name got larger fonts after their
        // labels were made, and a size measured for the earlier font could clip them.
        l->adjustSize();
    }

    // The formkit:: prefix is needed because the member statusBar hides the function of that name
    // here. The empty texts hold places, so that the caption for dpi stays the sixth entry, beside
    // the sixth width, 150.
    statusBar =
        named(formkit::statusBar(
                  p, {90, 240, 150, 50, 50, 150, 30, 50},
                  {s("Настройки:"), {}, s("Размеры экрана:"), {}, {}, s("Разрешение, dpi:")}),
              "StatusBar4");
    // The panel has had its design size since the start of build, so the bar can be placed at its
    // lower edge before the window is shown.
    dockBottom(statusBar, StatusBarHeight);
}

} // namespace kraeved
