// What a screen reader says of the forms' controls that have no caption (the picture-only
// buttons, the lists, the panes, the fields) and the order of the Tab key on each page, which
// goes as the page is laid out: down the left column, then down the right one.

#include "ui/accessnames.h"

#include <QTabWidget>
#include <QWidget>

namespace kraeved {

using accessnames::nameControls;
using accessnames::orderFocus;

namespace {

// Pages of the main window.
const QStringList ContentsOrder = {"ComboBox1", "ListBox1", "BitBtn5", "SpeedButton4", "BitBtn6"};
// The order follows the layout, not the numbers in the names: BitBtn3, BitBtn1, BitBtn2, BitBtn4
// are first, previous, next, last. Sorting this list would make Tab jump about. An entry must
// match the control's object name exactly, since orderFocus() skips an unknown name without a
// message.
const QStringList AlbumOrder = {
    "RichEdit4",    "RichEdit5",    "Button1",   "Button2", "BitBtn3",  "BitBtn1",
    "BitBtn2",      "BitBtn4",      "CheckBox9", "Edit1",   "UpDown1",  "SpeedButton1",
    "SpeedButton2", "SpeedButton3", "ComboBox6", "BitBtn9", "BitBtn10", "BitBtn11",
    "RichEdit6",    "BitBtn12",     "BitBtn7"};
// The search button stands between the book list and the article list, so Tab reaches it before
// the articles.
const QStringList LibraryOrder = {"ComboBoxEx1", "BitBtn8", "ComboBoxEx2", "RichEdit1"};
// Button3 belongs to the second-disc request, which starts hidden. Tab passes over hidden
// controls, so it can lead the list and the walk then simply begins at the film list.
const QStringList CinemaOrder = {"Button3",  "ComboBox7", "BitBtn13",
                                 "BitBtn14", "BitBtn15",  "BitBtn16"};
// The picture Image17 gets a spoken name below but has no place in this order.
const QStringList AboutOrder = {"ComboBox4", "RichEdit2", "RichEdit3"};
// Goes frame by frame: the program's options, the visual effects, the sound, then the program's
// own statistics (Memo13 to Memo3), and last the information base (Memo10 to Memo11) with its
// chart. A new control belongs beside the others of its frame.
const QStringList SettingsOrder = {"CheckBox4", "CheckBox2", "CheckBox7", "CheckBox1", "CheckBox5",
                                   "CheckBox8", "ComboBox8", "CheckBox6", "CheckBox3", "ComboBox5",
                                   "Memo13",    "Memo2",     "Memo1",     "Memo3",     "Memo10",
                                   "Memo6",     "Memo7",     "Memo8",     "Memo9",     "Memo12",
                                   "Memo11",    "Chart1"};

} // namespace

// Works by object name, so the controls must already exist and carry their names when this is
// called. Names come first, then the page titles, then the Tab order.
void describeMainWindow(QWidget *form)
{
    // A name listed here wins over the control's caption and tooltip, which matters for BitBtn2:
    // its caption is the slide-show countdown, yet it is announced as the next photograph.
    // Captioned controls such as CheckBox9 are left out, so that their own text is spoken. An
    // entry takes effect only for a control that namedControls() picks and that has no accessible
    // name yet. Thumbnail numbers are the image number less two: Image3 is 1, Image16 is 14.
    nameControls(form, {
                           {"PageControl1", "Разделы энциклопедии"},
                           // The contents of the album.
                           {"ComboBox1", "Тема"},
                           {"ListBox1", "Разделы темы"},
                           {"Image2", "Картинка раздела"},
                           {"Image3", "Миниатюра 1"},
                           {"Image4", "Миниатюра 2"},
                           {"Image5", "Миниатюра 3"},
                           {"Image6", "Миниатюра 4"},
                           {"Image7", "Миниатюра 5"},
                           {"Image8", "Миниатюра 6"},
                           {"Image9", "Миниатюра 7"},
                           {"Image10", "Миниатюра 8"},
                           {"Image11", "Миниатюра 9"},
                           {"Image12", "Миниатюра 10"},
                           {"Image13", "Миниатюра 11"},
                           {"Image14", "Миниатюра 12"},
                           {"Image15", "Миниатюра 13"},
                           {"Image16", "Миниатюра 14"},
                           {"BitBtn5", "Миниатюры выше"},
                           {"SpeedButton4", "Предпросмотр"},
                           {"BitBtn6", "Миниатюры ниже"},
                           {"RichEdit7", "Описание для подсказки"},
                           // The album.
                           {"Image1", "Фотография"},
                           {"RichEdit4", "Описание фотографии"},
                           {"RichEdit5", "Название раздела"},
                           {"BitBtn1", "Предыдущее фото"},
                           {"BitBtn2", "Следующее фото"},
                           {"Edit1", "Интервал слайд-шоу, секунд"},
                           {"UpDown1", "Изменить интервал слайд-шоу"},
                           {"ComboBox6", "Песня"},
                           {"BitBtn9", "Играть песню"},
                           {"BitBtn10", "Пауза песни"},
                           {"BitBtn11", "Остановить песню"},
                           {"RichEdit6", "Дата фотографии"},
                           {"BitBtn12", "Поиск в описаниях (F3, далее F4)"},
                           // The library.
                           {"ComboBoxEx1", "Книга"},
                           {"BitBtn8", "Поиск в библиотеке (F3, далее F4)"},
                           {"ComboBoxEx2", "Статья"},
                           {"RichEdit1", "Текст статьи"},
                           // The cinema.
                           {"Panel5", "Экран кинозала"},
                           {"ComboBox7", "Фильм"},
                           {"BitBtn13", "Смотреть фильм"},
                           {"BitBtn14", "Пауза фильма"},
                           {"BitBtn15", "Остановить фильм"},
                           {"BitBtn16", "Смотреть в стандартном видеоплеере"},
                           // About.
                           {"ComboBox4", "Содержание"},
                           {"RichEdit2", "Пояснение"},
                           {"Image17", "Иллюстрация"},
                           {"RichEdit3", "Текст"},
                           // Settings and statistics.
                           {"ComboBox8", "Когда мигать описанием и датой"},
                           {"ComboBox5", "Порядок песен"},
                           {"Memo10", "Дата обновления информационной базы"},
                           {"Memo6", "Всего фотографий в Фотоальбоме"},
                           {"Memo7", "Старых фотографий"},
                           {"Memo8", "Новых фотографий"},
                           {"Memo9", "План-схем"},
                           {"Memo12", "Текстовых документов в Библиотеке"},
                           {"Memo11", "Видеофрагментов в Кинозале"},
                           {"Chart1", "Диаграмма содержимого Фотоальбома"},
                           {"Memo13", "Дата обновления программы"},
                           {"Memo2", "Количество запусков"},
                           {"Memo1", "Отработано времени"},
                           {"Memo3", "Операций экспорта"},
                           {"Panel4", "Написать письмо автору"},
                           {"StatusBar4", "Строка состояния настроек"},
                       });
    // Each page is called as its tab is, without the album's theme added at run time.
    if (auto *tabs = form->findChild<QTabWidget *>(QStringLiteral("PageControl1"))) {
        // Keeps the part before the first colon: "Фотоальбом: тема" gives "Фотоальбом", and a
        // title without a colon is kept whole. The name is set once, so a later change of the
        // tab's text does not reach it. Unlike nameControls(), this overwrites a name the page
        // already has.
        for (int i = 0; i < tabs->count(); ++i)
            tabs->widget(i)->setAccessibleName(tabs->tabText(i).section(u':', 0, 0).trimmed());
    }
    // Each call links only the controls of its own list, and no name occurs in two lists, so one
    // page's order does not undo another's. The search goes through all descendants, which is why
    // the form can be passed although the controls sit deep inside the pages.
    orderFocus(form, ContentsOrder);
    orderFocus(form, AlbumOrder);
    orderFocus(form, LibraryOrder);
    orderFocus(form, CinemaOrder);
    orderFocus(form, AboutOrder);
    orderFocus(form, SettingsOrder);
}

// The viewer sets names only; its Tab order stays as Qt built it.
void describeViewer(QWidget *form)
{
    // Image1 is looked up under the form passed in, so sharing an object name with the main
    // window's photograph does no harm.
    nameControls(form, {{"ScrollBox", "Фотография во весь размер"}, {"Image1", "Фотография"}});
}

// Only the search field is in the table; the buttons and options fall back on their caption, or on
// their tooltip if they have none.
void describeSearchDialog(QWidget *form)
{
    nameControls(form, {{"Edit1", "Образец"}});
    // Nine names make eight links, each from one control to the next. If RadioButton3 were absent,
    // RadioButton2 would be linked straight to RadioButton4.
    orderFocus(form, {"Edit1", "Button1", "Button2", "RadioButton1", "RadioButton2", "RadioButton3",
                      "RadioButton4", "RadioButton5", "CheckBox1"});
}

} // namespace kraeved
