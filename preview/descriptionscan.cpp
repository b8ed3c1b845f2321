/*
 * Loads a photograph's description into one reused document and runs a single find over it from
 * the start; whatever settles the answer without a parse is checked first.
 */
#include "preview/descriptionscan.h"

#include "catalogue/photoname.h"
#include "platform/files/discpaths.h"
#include "platform/rtf/rtfreader.h"

#include <QTextCursor>

#include <exception>
#include <utility>

namespace kraeved {

DescriptionScan::DescriptionScan(const DiscPaths &disc, QString pattern, bool matchCase)
    : m_disc(disc), m_pattern(std::move(pattern)),
      m_flags(matchCase ? QTextDocument::FindCaseSensitively : QTextDocument::FindFlags())
{
}

bool DescriptionScan::mayHold(const QString &photo)
{
    if (m_pattern.isEmpty())
        return false;
    const QString name = photoname::withKind(photo, PhotoKind::Old);
    if (name.isEmpty() || !m_disc.isFile(name))
        return false;
    const QString descName = photoname::descriptionFor(name);
    if (descName.isEmpty() || !m_disc.isFile(descName))
        return false;
    try {
        // The document still holds the description of the previous call, so it is emptied before
        // this one is loaded; the pointless matches would otherwise be another photograph's.
        m_document.clear();
        loadRichTextFile(m_disc, descName, m_document);
    } catch (const std::exception &) {
        return true;
    }
    return !m_document.find(m_pattern, 0, m_flags).isNull();
}

} // namespace kraeved
