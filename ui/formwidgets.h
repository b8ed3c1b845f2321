#pragma once

// The main window's control structs with the full types of their controls, for the code that
// uses the controls (behaviour classes include this, never the form itself).

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QWidget>

#include <QtCharts/QChartView>
#include <QtCharts/QPieSeries>

#include "platform/rtf/richpane.h"
#include "platform/widgets/panelstatusbar.h"
#include "platform/widgets/picturebox.h"
#include "ui/formcontrols.h"

namespace kraeved {

// The six 16x16 icons of the library's book and article lists, in list order:
// 0 numbered list, 1 open book, 2 page with a blue "A", 3 page with a red "A",
// 4 blue "i" sign, 5 red "i" sign. Drawn once and cached.
QList<QIcon> libraryIcons();

} // namespace kraeved
