#pragma once

#include "ui/searchdialog.h"

namespace kraeved {

// The album description search dialog "Поиск текста в описаниях к старым фотографиям".
class AlbumFindDialog : public SearchDialog {
    Q_OBJECT
public:
    explicit AlbumFindDialog(QWidget *parent = nullptr);
};

} // namespace kraeved
