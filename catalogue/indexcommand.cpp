#include "catalogue/indexcommand.h"

#include "catalogue/catalogueview.h"
#include "catalogue/sectionindex.h"
#include "platform/files/error.h"
#include "platform/widgets/messages.h"
#include "ui/tform1.h"

#include <QAction>
#include <QComboBox>
#include <QListWidget>

namespace kraeved {

IndexCommand::IndexCommand(TForm1 &form, const DiscPaths &disc, CatalogueView &catalogue)
    : m_form(form), m_disc(disc), m_catalogue(catalogue)
{
    connect(form.Indeks, &QAction::triggered, this, guard(&form, [this] { IndeksClick(); }));
}

QString IndexCommand::failureTitle()
{
    return QStringLiteral("Индексирование не выполнено:");
}

void IndexCommand::IndeksClick()
{
    // The item is enabled only in the maintainer's mode; a shortcut must not pass it by.
    if (!m_form.Indeks->isEnabled())
        return;
    try {
        IndexSection();
    } catch (const Error &e) {
        showMessage(&m_form, QMessageBox::Warning, failureTitle(),
                    e.message() + QStringLiteral("\nПрежний файл индекса оставлен без изменений."));
    }
}

int IndexCommand::IndexSection()
{
    TForm1 &f = m_form;
    if (f.ComboBox1->currentIndex() < 0 || f.ListBox1->currentRow() < 0)
        return -1;
    {
        HourglassScope hourglass;
        indexSection(m_disc, m_catalogue.sectionFolder(), m_catalogue.rangeStart(),
                     m_catalogue.rangeEnd());
    }
    // The section is loaded again, now from the new file: the counts, the index path and its
    // date in the status bar, the first photograph on display.
    m_catalogue.LoadSection(true, true);
    return 1;
}

} // namespace kraeved
