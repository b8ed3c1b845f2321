#pragma once

#include "ui/searchdialog.h"

namespace kraeved {

// The album description search dialog "Поиск текста в описаниях к старым фотографиям".
class TForm5 : public SearchDialog {
    Q_OBJECT
public:
    explicit TForm5(QWidget *parent = nullptr);
};

} // namespace kraeved
