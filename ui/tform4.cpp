/*
 * Supplies the library's title, group caption and scope names to SearchDialog, which provides the
 * behaviour; the texts are positional.
 */
#include "ui/tform4.h"

namespace kraeved {

TForm4::TForm4(QWidget *parent)
    : SearchDialog({"TForm4", "Поиск текста в библиотеке", " Просмотр книги/библиотеки ",
                    "С текущей статьи вверх", "С текущей статьи вниз", "Вся библиотека",
                    "Данная книга", "Текущая статья"},
                   parent)
{
}

} // namespace kraeved
