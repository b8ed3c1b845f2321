/*
 * Supplies the shared SearchDialog with the album search's design name and wording; the strings
 * are matched by position, so their order matters.
 */
#include "ui/albumfinddialog.h"

namespace kraeved {

AlbumFindDialog::AlbumFindDialog(QWidget *parent)
    : SearchDialog({"TForm5", "Поиск текста в описаниях к старым фотографиям",
                    " Просмотр фотоальбома ", "С текущего фото вверх", "С текущего фото вниз",
                    "Весь фотоальбом", "Данная тема", "Текущий раздел"},
                   parent)
{
}

} // namespace kraeved
