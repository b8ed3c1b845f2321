// What a screen reader says of the forms' controls that have no caption (the picture-only
// buttons, the lists, the panes, the fields) and the order of the Tab key on each page, which
// goes as the page is laid out: down the left column, then down the right one.

#include "ui/accessnames.h"

#include <QTabBar>
#include <QTabWidget>
#include <QWidget>
#include <QtCharts/QChartView>

#include "ui/mainwindow.h"
#include "ui/searchdialog.h"
#include "ui/viewerwindow.h"

namespace kraeved {

using accessnames::nameControls;
using accessnames::orderFocus;

// Run this once all the pages are built and the tabs have their captions: it follows the controls'
// pointers without checking them and reads the tab texts. Names come first, then one focus chain
// for each page. A control added to a page without a caption needs an entry in the table and, if
// the Tab key should reach it, a place in that page's chain.
void describeMainWindow(MainWindow &w)
{
    // The thumbnails are numbered in strip order, so "Миниатюра 8" is the first of the lower row.
    // Picture-only buttons are named by what they do, and the two search buttons also tell their
    // keys, since a reader cannot see these from the picture.
    nameControls(&w, {
                         {w.shared.pages, "Разделы энциклопедии"},
                         // The contents of the album.
                         {w.contents.themeList, "Тема"},
                         {w.contents.sectionList, "Разделы темы"},
                         {w.contents.sectionPicture, "Картинка раздела"},
                         {w.contents.thumbnail1, "Миниатюра 1"},
                         {w.contents.thumbnail2, "Миниатюра 2"},
                         {w.contents.thumbnail3, "Миниатюра 3"},
                         {w.contents.thumbnail4, "Миниатюра 4"},
                         {w.contents.thumbnail5, "Миниатюра 5"},
                         {w.contents.thumbnail6, "Миниатюра 6"},
                         {w.contents.thumbnail7, "Миниатюра 7"},
                         {w.contents.thumbnail8, "Миниатюра 8"},
                         {w.contents.thumbnail9, "Миниатюра 9"},
                         {w.contents.thumbnail10, "Миниатюра 10"},
                         {w.contents.thumbnail11, "Миниатюра 11"},
                         {w.contents.thumbnail12, "Миниатюра 12"},
                         {w.contents.thumbnail13, "Миниатюра 13"},
                         {w.contents.thumbnail14, "Миниатюра 14"},
                         {w.contents.stripUpButton, "Миниатюры выше"},
                         {w.contents.previewButton, "Предпросмотр"},
                         {w.contents.stripDownButton, "Миниатюры ниже"},
                         {w.contents.hintLayoutPane, "Описание для подсказки"},
                         // The album.
                         {w.album.photo, "Фотография"},
                         {w.album.descriptionPane, "Описание фотографии"},
                         {w.album.sectionTitlePane, "Название раздела"},
                         {w.album.previousPhotoButton, "Предыдущее фото"},
                         {w.album.nextPhotoButton, "Следующее фото"},
                         {w.album.slideIntervalField, "Интервал слайд-шоу, секунд"},
                         {w.album.slideIntervalArrows, "Изменить интервал слайд-шоу"},
                         {w.album.songList, "Песня"},
                         {w.album.songPlayButton, "Играть песню"},
                         {w.album.songPauseButton, "Пауза песни"},
                         {w.album.songStopButton, "Остановить песню"},
                         {w.album.datingPane, "Дата фотографии"},
                         {w.album.descriptionSearchButton, "Поиск в описаниях (F3, далее F4)"},
                         // The library.
                         {w.library.bookList, "Книга"},
                         {w.library.librarySearchButton, "Поиск в библиотеке (F3, далее F4)"},
                         {w.library.articleList, "Статья"},
                         {w.library.articlePane, "Текст статьи"},
                         // The cinema.
                         {w.cinema.filmList, "Фильм"},
                         {w.cinema.filmPlayButton, "Смотреть фильм"},
                         {w.cinema.filmPauseButton, "Пауза фильма"},
                         {w.cinema.filmStopButton, "Остановить фильм"},
                         {w.cinema.desktopPlayerButton, "Смотреть в стандартном видеоплеере"},
                         // About.
                         {w.about.aboutEntryList, "Содержание"},
                         {w.about.aboutSummaryPane, "Пояснение"},
                         {w.about.aboutPicture, "Иллюстрация"},
                         {w.about.aboutTextPane, "Текст"},
                         // Settings and statistics.
                         {w.settings.flashModeList, "Когда мигать описанием и датой"},
                         {w.settings.songOrderList, "Порядок песен"},
                         {w.settings.infoBaseDateField, "Дата обновления информационной базы"},
                         {w.settings.photoCountField, "Всего фотографий в Фотоальбоме"},
                         {w.settings.oldPhotoCountField, "Старых фотографий"},
                         {w.settings.newPhotoCountField, "Новых фотографий"},
                         {w.settings.planCountField, "План-схем"},
                         {w.settings.articleCountField, "Текстовых документов в Библиотеке"},
                         {w.settings.filmCountField, "Видеофрагментов в Кинозале"},
                         {w.settings.contentChart, "Диаграмма содержимого Фотоальбома"},
                         {w.settings.releaseDateField, "Дата обновления программы"},
                         {w.settings.runCountField, "Количество запусков"},
                         {w.settings.workingTimeField, "Отработано времени"},
                         {w.settings.exportCountField, "Операций экспорта"},
                         {w.settings.creditsPanel, "Написать письмо автору"},
                         {w.settings.statusBar, "Строка состояния настроек"},
                     });
    // Panels a reader meets without a name of their own: the frame around the album's
    // photograph (the focus stands on it after the viewer) and the cinema's screen.
    w.album.photoFrame->setAccessibleName(QString::fromUtf8("Фотография"));
    w.cinema.screenPanel->setAccessibleName(QString::fromUtf8("Экран кинозала"));
    // The chart's drawing area takes the focus of its own; it is the chart to a reader.
    w.settings.contentChart->viewport()->setAccessibleName(
        QString::fromUtf8("Диаграмма содержимого Фотоальбома"));
    // The tabs' row has a name of its own; without one Qt lends it a tab's caption, which stays
    // the same while the pages change.
    w.shared.pages->tabBar()->setAccessibleName(QString::fromUtf8("Страницы"));
    // Each page is called as its tab is, without the album's theme added at run time.
    QTabWidget *tabs = w.shared.pages;
    // The text up to the first colon is kept: "Фотоальбом:" gives "Фотоальбом", with or without a
    // theme after the colon, and a caption that has no colon, such as "Библиотека", is kept whole.
    // The name is set once here, so a later change of the tab's text does not alter it.
    for (int i = 0; i < tabs->count(); ++i)
        tabs->widget(i)->setAccessibleName(tabs->tabText(i).section(u':', 0, 0).trimmed());
    // The Tab key on each page goes down its left column, then down the right one.
    QList<QWidget *> contentsOrder{w.contents.themeList, w.contents.sectionList};
    // Added one by one because a QList<PictureBox *> does not convert to a QList<QWidget *>. All
    // fourteen go in, the upper row first; those hidden at the moment are passed over by the Tab
    // key, so the chain need not be rebuilt when the strip shows fewer pictures.
    for (PictureBox *thumbnail : w.contents.thumbnailSlots())
        contentsOrder.append(thumbnail);
    // The three buttons go from top to bottom, as they stand at 19, 75 and 101 in the strip's
    // frame. The mail link comes last, although it lies to their left, because it shares its place
    // with the thumbnails.
    contentsOrder.append({w.contents.stripUpButton, w.contents.previewButton,
                          w.contents.stripDownButton, w.contents.authorMailLink});
    orderFocus(contentsOrder);
    // Controls that work together stay next to each other: the slide show's option is followed by
    // its interval field and the arrows that change it, and the song list by play, pause and stop.
    // The photograph itself is in the chain, not the frame around it, though both carry the same
    // name.
    orderFocus({w.album.photo,
                w.album.descriptionPane,
                w.album.sectionTitlePane,
                w.album.previousSectionButton,
                w.album.nextSectionButton,
                w.album.firstPhotoButton,
                w.album.previousPhotoButton,
                w.album.nextPhotoButton,
                w.album.lastPhotoButton,
                w.album.slideShowOption,
                w.album.slideIntervalField,
                w.album.slideIntervalArrows,
                w.album.oldVariantButton,
                w.album.newVariantButton,
                w.album.planVariantButton,
                w.album.songList,
                w.album.songPlayButton,
                w.album.songPauseButton,
                w.album.songStopButton,
                w.album.datingPane,
                w.album.descriptionSearchButton,
                w.album.saveDescriptionButton});
    // The book comes before the article and the article before its text, so the Tab key follows
    // the reader's choice from the general to the particular.
    orderFocus({w.library.bookList, w.library.librarySearchButton, w.library.articleList,
                w.library.articlePane});
    // The disc check button belongs to the second-disc request, which starts hidden. While it is
    // hidden, the Tab key skips the button and the film list is the first stop; once the request
    // is shown, its button comes first.
    orderFocus({w.cinema.checkDiscButton, w.cinema.filmList, w.cinema.filmPlayButton,
                w.cinema.filmPauseButton, w.cinema.filmStopButton, w.cinema.desktopPlayerButton});
    // The picture has a name in the table above but no place in this chain, which holds just the
    // list of entries and the two texts.
    orderFocus({w.about.aboutEntryList, w.about.aboutSummaryPane, w.about.aboutTextPane});
    // Read this list along the lines, not down its two columns: the columns are only the layout of
    // the source. An option comes right before the list that refines it, as flashDescriptionOption
    // before flashModeList and continuousMusicOption before songOrderList. The program's own
    // figures and links follow, and the information base with its chart ends the chain.
    orderFocus({w.settings.maximiseOption,        w.settings.previewOption,
                w.settings.previewHintsOption,    w.settings.blinkNewOption,
                w.settings.blinkPlanOption,       w.settings.flashDescriptionOption,
                w.settings.flashModeList,         w.settings.eventSoundOption,
                w.settings.continuousMusicOption, w.settings.songOrderList,
                w.settings.releaseDateField,      w.settings.runCountField,
                w.settings.workingTimeField,      w.settings.exportCountField,
                w.settings.webSiteLink,           w.settings.wishesMailLink,
                w.settings.infoBaseDateField,     w.settings.photoCountField,
                w.settings.oldPhotoCountField,    w.settings.newPhotoCountField,
                w.settings.planCountField,        w.settings.articleCountField,
                w.settings.filmCountField,        w.settings.contentChart});
}

// Only names are given here; the viewer's focus order is left as it was when its controls were
// made.
void describeViewer(ViewerWindow &v)
{
    // The two names differ so that a reader can tell the scrolling area from the picture.
    nameControls(&v,
                 {{v.scrollArea, "Фотография во весь размер"}, {v.viewerPicture, "Фотография"}});
}

// The pattern field is the one control here that is given a name; the rest only take their places
// in the focus order.
void describeSearchDialog(SearchDialog &d)
{
    nameControls(&d, {{d.patternField, "Образец"}});
    // The chain starts at the field, so after typing a pattern one press of Tab reaches the search
    // button and a second the cancel button. The direction follows, then the scopes from the
    // widest to the narrowest, and letter case last.
    orderFocus({d.patternField, d.findNextButton, d.cancelButton, d.upOption, d.downOption,
                d.everywhereOption, d.groupScopeOption, d.currentScopeOption, d.matchCaseOption});
}

} // namespace kraeved
