#pragma once

#include "ui/searchdialog.h"

namespace kraeved {

// The library search dialog "Поиск текста в библиотеке".
class LibraryFindDialog : public SearchDialog {
    Q_OBJECT
public:
    explicit LibraryFindDialog(QWidget *parent = nullptr);
};

} // namespace kraeved
