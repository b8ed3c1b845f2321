#include "album/descriptionedit.h"

#include "album/albumcursor.h"
#include "album/photodisplay.h"
#include "catalogue/atomicfile.h"
#include "catalogue/photoname.h"
#include "platform/files/discpaths.h"
#include "platform/files/error.h"
#include "platform/rtf/rtfwriter.h"
#include "platform/widgets/messages.h"
#include "ui/formwidgets.h"

#include <QFont>
#include <QPushButton>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <memory>

namespace kraeved {

DescriptionEdit::DescriptionEdit(QWidget &window, const AlbumPage &albumPage, const DiscPaths &disc,
                                 const AlbumCursor &cursor, PhotoDisplay &photo, bool maintainer)
    : m_window(window), m_albumPage(albumPage), m_disc(disc), m_cursor(cursor), m_photo(photo),
      m_maintainer(maintainer)
{
    connect(m_albumPage.saveDescriptionButton, &QPushButton::clicked, this,
            guard(&m_window, [this] { onSavePressed(); }));
    connect(&cursor, &AlbumCursor::photoShown, this, guard(&m_window, [this] { updateButton(); }));
    connect(&cursor, &AlbumCursor::sectionChanged, this,
            guard(&m_window, [this] { updateButton(); }));
}

QString DescriptionEdit::failureTitle()
{
    return QStringLiteral("Описание не сохранено:");
}

void DescriptionEdit::updateButton()
{
    m_albumPage.saveDescriptionButton->setEnabled(m_maintainer && m_cursor.hasPhoto());
}

QByteArray DescriptionEdit::descriptionBytes(const QTextDocument &description, const QString &date)
{
    // Written from a copy, so that the panes keep what the maintainer sees until the file is
    // read back (and keep it unchanged when the write fails).
    const std::unique_ptr<QTextDocument> doc(description.clone());
    QTextCursor end(doc.get());
    end.movePosition(QTextCursor::End);
    end.insertBlock();
    end.insertText(date);
    doc->setDefaultFont(QFont(QStringLiteral("Arial"), 11));
    return writeRtf(*doc);
}

void DescriptionEdit::onSavePressed()
{
    if (!m_maintainer)
        return;
    // An image is never written: said once, and the panes keep what the maintainer typed.
    if (m_disc.isImage()) {
        showMessage(&m_window, QMessageBox::Warning, failureTitle(), readOnlyImageMessage());
        return;
    }
    try {
        if (saveDescription() < 0)
            showMessage(&m_window, QMessageBox::Information, failureTitle(),
                        QStringLiteral("Нет фотографии на экране: описание некуда записать."));
    } catch (const Error &e) {
        showMessage(&m_window, QMessageBox::Warning, failureTitle(),
                    e.message() +
                        QStringLiteral("\nПрежний файл описания оставлен без изменений."));
    }
}

int DescriptionEdit::saveDescription()
{
    const QString name = m_cursor.currentName();
    if (name.isEmpty())
        return -1;
    // The description of the variant on display (its kind letter is in the name).
    const QString descName = photoname::descriptionFor(name);
    // The date pane's first paragraph is the dating line; further ones are not kept.
    const QString date = m_albumPage.datingPane->document()->firstBlock().text();
    const QByteArray bytes = descriptionBytes(*m_albumPage.descriptionPane->document(), date);
    {
        HourglassScope hourglass;
        replaceFileContents(m_disc.pathForWrite(descName), bytes, descName);
    }
    m_photo.loadDescription(name);
    Q_EMIT descriptionSaved(descName);
    return 1;
}

} // namespace kraeved
