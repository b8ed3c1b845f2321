/*
 * Supplies the library's wording to SearchDialog, which does the rest; the strings fill its Texts
 * fields by position.
 */
#include "ui/libraryfinddialog.h"

namespace kraeved {

LibraryFindDialog::LibraryFindDialog(QWidget *parent)
    : SearchDialog({"TForm4", "Поиск текста в библиотеке", " Просмотр книги/библиотеки ",
                    "С текущей статьи вверх", "С текущей статьи вниз", "Вся библиотека",
                    "Данная книга", "Текущая статья"},
                   parent)
{
}

} // namespace kraeved
