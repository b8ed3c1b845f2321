#pragma once

#include <QString>
#include <QTextDocument>

namespace kraeved {

class DiscPaths;

// Tells, without showing anything, whether the description of an old photograph can hold a
// searched text. The album search asks it for every photograph it passes, and shows only those
// whose description may hold the text; the text pane then decides, because only the pane knows
// where its dating line begins (the last line as it lays the text out, which a search skips).
//
// The answer is "no" only when the shown description certainly holds no match: the photograph
// or its description is missing (the pane shows a placeholder with the caret after it), or the
// whole file, dating line included, lacks the text. A description that cannot be read is a
// "yes": showing it reports the fault as browsing would.
class DescriptionScan {
public:
    DescriptionScan(const DiscPaths &disc, QString pattern, bool matchCase);

    // `photo` is a photo name of a section list (the old photograph, kind S).
    bool mayHold(const QString &photo);

private:
    const DiscPaths &m_disc;
    QString m_pattern;
    QTextDocument::FindFlags m_flags;
    QTextDocument m_document; // reused: one parse per description, no allocation of a document
};

} // namespace kraeved
