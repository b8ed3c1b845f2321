#pragma once

#include "ui/searchdialog.h"

namespace kraeved {

// The library search dialog "Поиск текста в библиотеке".
class TForm4 : public SearchDialog {
    Q_OBJECT
public:
    explicit TForm4(QWidget *parent = nullptr);
};

} // namespace kraeved
