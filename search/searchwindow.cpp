/*
 * Turns typed text into a list of found places and opens the one chosen. An edit restarts a pause
 * timer; when it fires, or when Enter or Down comes first, runSearch() queries the index, picks
 * out the reader's matching bookmarks, fills the model and rewrites the status line. The model
 * puts bookmarks in the first rows and index hits after them, so a row number has to be split
 * between two lists before use. The delegate paints a row from the model's roles alone. The
 * matcher kept with the result marks the snippets and is handed on when a photo, article or about
 * page is opened.
 */
#include "search/searchwindow.h"

#include "platform/widgets/messages.h"
#include "search/bookmarkfilter.h"
#include "search/indexhost.h"
#include "search/placeopener.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QToolButton>
#include <QVBoxLayout>

namespace kraeved::search {

namespace {

// The pause after the last key before the list follows the text.
constexpr int TypingPause = 150;
// Limits the hits taken from the index; bookmarks come on top of it, and the result's total may be
// larger.
constexpr int MaxRows = 200;

} // namespace

// ---- the model -----------------------------------------------------------------------------

void SearchResultModel::setResult(SearchResult result)
{
    beginResetModel();
    m_result = std::move(result);
    // Both caches are indexed by hit, not by row, and must be as long as the hits, since snippet()
    // reads them unchecked. They start out blank because marking a text is put off until its row
    // is asked for.
    m_snippets = QList<QString>(m_result.hits.size());
    m_snippetDone = QList<bool>(m_result.hits.size(), false);
    endResetModel();
}

void SearchResultModel::setNotes(QList<Bookmark> notes)
{
    // The number of notes shifts the row of every hit, so the whole model is reset. The snippet
    // caches stay valid, being counted by hit.
    beginResetModel();
    m_notes = std::move(notes);
    endResetModel();
}

const SearchHit *SearchResultModel::hitAt(int row) const
{
    // With two notes, row 1 gives -1 and so null, while row 2 gives hit 0. The pointer leads into
    // the stored result and holds only until the next setResult().
    const int hit = row - int(m_notes.size());
    return hit >= 0 && hit < m_result.hits.size() ? &m_result.hits[hit] : nullptr;
}

int SearchResultModel::rowCount(const QModelIndex &parent) const
{
    // The list is flat: a valid parent is a row, and rows have no children.
    return parent.isValid() ? 0 : int(m_notes.size() + m_result.hits.size());
}

QVariant SearchResultModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    if (index.row() < m_notes.size()) {
        // The reader's own bookmark: its title, and its note with the matches in bold.
        const Bookmark &b = m_notes[index.row()];
        const QString note = m_result.matcher.snippetHtml(b.note);
        switch (role) {
        case Qt::DisplayRole:
        case Qt::ToolTipRole:
            return b.title;
        case DatingRole:
            return QStringLiteral("ваша закладка");
        case SnippetRole:
            // The matcher returns nothing when the note itself has no match, and then the note is
            // shown whole. It is escaped because the delegate reads this role as HTML.
            return note.isEmpty() ? b.note.toHtmlEscaped() : note;
        case Qt::AccessibleTextRole:
            return QStringLiteral("Ваша закладка: %1. %2").arg(b.title, b.note);
        default:
            return {};
        }
    }
    // From here on the row is counted among the hits, as snippet() and accessibleText() expect.
    const int row = index.row() - int(m_notes.size());
    const SearchHit &hit = m_result.hits[row];
    switch (role) {
    case Qt::DisplayRole:
        return hit.doc.placeText();
    case Qt::ToolTipRole:
        return hit.doc.discPath.isEmpty() ? hit.doc.placeText() : hit.doc.discPath;
    case DatingRole:
        return hit.dating;
    case SnippetRole:
        return snippet(row);
    case Qt::AccessibleTextRole:
        return accessibleText(row);
    default:
        return {};
    }
}

const QString &SearchResultModel::snippet(int row) const
{
    // A separate flag is needed because an empty snippet is a possible outcome, for a hit with an
    // empty body; testing the text would work it out again at every repaint.
    if (!m_snippetDone[row]) {
        const SearchHit &hit = m_result.hits[row];
        QString html = m_result.matcher.snippetHtml(hit.body);
        // A result found by its dating line alone, or a short text: its opening words.
        if (html.isEmpty())
            html = QStringView(hit.body).left(160).toString().simplified().toHtmlEscaped();
        m_snippets[row] = html;
        m_snippetDone[row] = true;
    }
    return m_snippets[row];
}

QString SearchResultModel::accessibleText(int row) const
{
    // What the row shows, read in its order: the place, the dating line, then the snippet as
    // plain text (a screen reader would otherwise be given the bold place alone).
    const SearchHit &hit = m_result.hits[row];
    QString text = hit.doc.placeText();
    for (const QString &part :
         {hit.dating.simplified(),
          QTextDocumentFragment::fromHtml(snippet(row)).toPlainText().simplified()}) {
        if (part.isEmpty())
            continue;
        // A part that already ends in punctuation is followed by a blank alone: "Собор" and "1900
        // г." join as "Собор. 1900 г.", and the snippet then follows after a single blank.
        if (!text.isEmpty())
            text += text.back().isPunct() ? QStringLiteral(" ") : QStringLiteral(". ");
        text += part;
    }
    return text;
}

// ---- the delegate --------------------------------------------------------------------------

namespace {

// These two constants are shared by sizeHint() and paint(); the row height and the drawing agree
// only while both use them.
constexpr int Padding = 4;
constexpr int SnippetLines = 2;

} // namespace

QSize SearchResultDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const
{
    const int line = option.fontMetrics.lineSpacing();
    // Three paddings lie above, between and below the two text areas. With a line of 16 the height
    // is 12 + 48 + 2 = 62. It does not depend on the row, which the list's uniform item sizes rely
    // on.
    return {200, Padding * 3 + line * (1 + SnippetLines) + 2};
}

void SearchResultDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                 const QModelIndex &index) const
{
    QStyleOptionViewItem opt(option);
    initStyleOption(&opt, index);
    const QWidget *widget = opt.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    // The background and the selection as the style draws them, without the text.
    opt.text.clear();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);

    const bool selected = opt.state & QStyle::State_Selected;
    // A window without the focus takes the palette's inactive colours, so the text suits the
    // selection the style has just drawn.
    const QPalette::ColorGroup group =
        opt.state & QStyle::State_Active ? QPalette::Active : QPalette::Inactive;
    const QColor textColor =
        opt.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text);
    const QRect area = opt.rect.adjusted(Padding * 2, Padding, -Padding * 2, -Padding);
    const int line = opt.fontMetrics.lineSpacing();

    // The clip, pen, font and shifted origin set below are all undone by the restore() at the end;
    // otherwise they would leak into the next row.
    painter->save();
    painter->setClipRect(opt.rect);
    // First line: the place in bold, the dating line on the right.
    QFont bold = opt.font;
    bold.setBold(true);
    const QFontMetrics boldMetrics(bold);
    const QString dating = index.data(SearchResultModel::DatingRole).toString();
    // Zero also stands for "no dating line", and the place then gets the full width. Otherwise the
    // dating line takes at most a third: in an area 600 wide, a text needing 254 is cut to 200.
    int datingWidth = 0;
    if (!dating.isEmpty()) {
        // A little more than the text needs: rounding must not cut it short.
        datingWidth =
            std::min(opt.fontMetrics.horizontalAdvance(dating) + Padding, area.width() / 3);
        QColor dim = textColor;
        if (!selected)
            dim.setAlphaF(0.7f);
        painter->setPen(dim);
        painter->setFont(opt.font);
        painter->drawText(QRect(area.right() - datingWidth, area.top(), datingWidth, line),
                          Qt::AlignRight | Qt::AlignVCenter,
                          opt.fontMetrics.elidedText(dating, Qt::ElideRight, datingWidth));
    }
    painter->setPen(textColor);
    painter->setFont(bold);
    // The three paddings keep the place apart from the dating line: 600 - 200 - 12 leaves 388.
    const int placeWidth = area.width() - (datingWidth ? datingWidth + Padding * 3 : 0);
    painter->drawText(
        QRect(area.left(), area.top(), placeWidth, line), Qt::AlignLeft | Qt::AlignVCenter,
        boldMetrics.elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideRight, placeWidth));

    // Below: the snippet, at most two lines.
    QTextDocument doc;
    doc.setDefaultFont(opt.font);
    // Without this, the document's own margin would indent the snippet against the place above it.
    doc.setDocumentMargin(0);
    doc.setTextWidth(area.width());
    // The style sheet has to be set before setHtml(), as it is applied while the HTML is read and
    // does not affect content already there.
    doc.setDefaultStyleSheet(QStringLiteral("body { color: %1; }").arg(textColor.name()));
    doc.setHtml(QStringLiteral("<body>") + index.data(SearchResultModel::SnippetRole).toString() +
                QStringLiteral("</body>"));
    const QRect snippetRect(area.left(), area.top() + line + Padding, area.width(),
                            line * SnippetLines);
    // The layout draws from its own origin, so the painter is moved to the snippet's corner; the
    // clip below is in these shifted coordinates.
    painter->translate(snippetRect.topLeft());
    const QRect clip(0, 0, snippetRect.width(), snippetRect.height());
    QAbstractTextDocumentLayout::PaintContext context;
    context.clip = clip;
    context.palette.setColor(QPalette::Text, textColor);
    // The document may wrap to more lines than the row has room for, and this clip hides the rest.
    // Intersecting keeps the row's own clip in force as well.
    painter->setClipRect(clip, Qt::IntersectClip);
    doc.documentLayout()->draw(painter, context);
    painter->restore();
}

// ---- the window ----------------------------------------------------------------------------

FormSearchAll::FormSearchAll(IndexHost &index, SearchPlaceOpener &opener, QWidget *parent)
    : QWidget(parent, Qt::Window), m_index(index), m_opener(opener)
{
    setObjectName(QStringLiteral("FormSearchAll"));
    setWindowTitle(QStringLiteral("Поиск по энциклопедии"));
    resize(620, 520);

    auto *layout = new QVBoxLayout(this);
    queryField = new QLineEdit(this);
    queryField->setObjectName(QStringLiteral("SearchAllEdit"));
    queryField->setPlaceholderText(QStringLiteral("Слова, \"фраза в кавычках\", номер или год"));
    queryField->setClearButtonEnabled(true);
    queryField->setAccessibleName(QStringLiteral("Что искать"));
    // The box's clear button is Qt's own, drawn as a cross only.
    for (QToolButton *clear : queryField->findChildren<QToolButton *>())
        clear->setAccessibleName(QStringLiteral("Очистить"));
    layout->addWidget(queryField);

    statusLabel = new QLabel(this);
    statusLabel->setObjectName(QStringLiteral("SearchAllStatus"));
    // As the label reads its text as HTML, anything put into it from a query or an index must be
    // escaped first.
    statusLabel->setTextFormat(Qt::RichText);
    statusLabel->setWordWrap(true);
    layout->addWidget(statusLabel);

    resultList = new QListView(this);
    resultList->setObjectName(QStringLiteral("SearchAllResults"));
    resultList->setAccessibleName(QStringLiteral("Найденные места"));
    resultList->setModel(&m_model);
    resultList->setItemDelegate(new SearchResultDelegate(resultList));
    resultList->setUniformItemSizes(true);
    resultList->setSelectionMode(QAbstractItemView::SingleSelection);
    resultList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    resultList->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    layout->addWidget(resultList, 1);
    setTabOrder(queryField, resultList);

    // Starting a running timer begins its pause anew, so a burst of keys leads to one search after
    // the last of them.
    m_typing.setSingleShot(true);
    m_typing.setInterval(TypingPause);
    // Errors (a row's files unreadable since the index was built) are reported over this window.
    connect(&m_typing, &QTimer::timeout, this, guard(this, this, &FormSearchAll::runSearch));
    // The signal also comes when the text is set from code, so applySuggestion() starts the timer
    // too, and its runSearch() stops it again.
    connect(queryField, &QLineEdit::textChanged, this, guard(this, [this] { m_typing.start(); }));
    connect(resultList, &QAbstractItemView::activated, this,
            guard(this, [this](const QModelIndex &i) { openRow(i.row()); }));
    connect(statusLabel, &QLabel::linkActivated, this, guard(this, [this] { applySuggestion(); }));
    // The filters see keys before the widgets do, which lets Down, Enter and Up move between the
    // box and the list.
    queryField->installEventFilter(this);
    resultList->installEventFilter(this);
    statusLabel->installEventFilter(this);

    connect(&index, &IndexHost::progress, this, guard(this, [this] { updateStatus(); }));
    // The list is brought up to date once the whole disc is indexed.
    connect(&index, &IndexHost::ready, this, guard(this, [this] {
        if (m_searched)
            runSearch();
        else
            updateStatus();
    }));
    updateStatus();
}

void FormSearchAll::open()
{
    // The window may already be open behind others, so it is raised and activated as well as
    // shown. Selecting the old query lets the next key replace it.
    show();
    raise();
    activateWindow();
    queryField->setFocus(Qt::ActiveWindowFocusReason);
    queryField->selectAll();
}

void FormSearchAll::runSearch()
{
    // Enter, Down, a suggestion or a finished index can lead here before the pause is over; a
    // timer left running would search the same text again.
    m_typing.stop();
    const QString text = queryField->text();
    // Blanks or punctuation alone parse to no words and no phrases. The empty result then clears
    // the list, and the status line makes no claim about finds.
    m_searched = !parseQuery(text).isEmpty();
    SearchResult result = m_searched ? m_index.search(text, MaxRows) : SearchResult{};
    // The reader's notes are marked by the same rules as the disc's texts.
    if (m_searched && result.matcher.isEmpty())
        result.matcher = QueryMatcher(parseQuery(text));
    // The notes are copied, so the rows shown do not depend on later changes to the reader's list.
    QList<Bookmark> notes;
    if (m_searched && m_bookmarks)
        for (const int i : matchingBookmarks(*m_bookmarks, text))
            notes.append((*m_bookmarks)[i]);
    // The result goes first because the notes' snippets are marked with its matcher.
    // updateStatus() reads both back from the model and so has to come last.
    m_model.setResult(std::move(result));
    m_model.setNotes(std::move(notes));
    updateStatus();
}

void FormSearchAll::setReaderNotes(const QList<Bookmark> *bookmarks,
                                   std::function<void(const Bookmark &)> open)
{
    // Only the pointer is kept, so the list must stay alive while it is set here. Null leaves
    // bookmarks out of the search, and a changed list shows up at the next search.
    m_bookmarks = bookmarks;
    m_openBookmark = std::move(open);
}

void FormSearchAll::updateStatus()
{
    QStringList parts;
    // What a screen reader says while the focus is in the box: the count and the suggestion,
    // as the description of the box, which a reader speaks when it changes.
    QStringList spoken;
    const SearchResult &r = m_model.result();
    if (m_searched) {
        if (r.total == 0 && m_model.notes().isEmpty())
            parts.append(QStringLiteral("Ничего не найдено"));
        else if (r.total == 0)
            parts.append(QStringLiteral("На диске ничего не найдено"));
        else if (r.total > r.hits.size())
            parts.append(
                QStringLiteral("Найдено: %1 (показаны первые %2)").arg(r.total).arg(r.hits.size()));
        else
            parts.append(QStringLiteral("Найдено: %1").arg(r.total));
        // Exactly one branch above has run, so the last part is the count: with 350 matches and
        // 200 hits, "Найдено: 350 (показаны первые 200)".
        spoken.append(parts.last());
        if (!m_model.notes().isEmpty()) {
            parts.append(QStringLiteral("в ваших закладках: %1").arg(m_model.notes().size()));
            spoken.append(parts.last());
        }
        if (!r.suggestion.isEmpty()) {
            // The link's target is not looked at; activating it applies the suggestion stored in
            // the model.
            parts.append(QStringLiteral("Возможно, вы имели в виду: <a href=\"suggestion\">%1</a>")
                             .arg(r.suggestion.toHtmlEscaped()));
            spoken.append(
                QStringLiteral("Возможно, вы имели в виду: %1 (Enter)").arg(r.suggestion));
        }
    }
    const QString description = spoken.join(QStringLiteral(". "));
    // Indexing progress calls this again and again, and an unchanged description is left alone so
    // that it is not announced anew.
    if (queryField->accessibleDescription() != description)
        queryField->setAccessibleDescription(description);
    // Progress goes to the label only, not into the spoken description, which would otherwise
    // change with every step.
    if (m_index.isBuilding())
        parts.append(QStringLiteral("Подготовка поиска: %1 из %2")
                         .arg(m_index.indexedCount())
                         .arg(m_index.documentCount()));
    // The hint appears only when nothing has been searched and no index is being built.
    if (parts.isEmpty())
        parts.append(QStringLiteral("Введите слова: поиск идёт по описаниям фотографий, "
                                    "статьям библиотеки, разделам и страницам «О программе»."));
    // The parts stand as they are, apart by a middle dot: "Найдено: 12 · Подготовка поиска: …".
    statusLabel->setText(parts.join(QStringLiteral(" · ")));
    // The hand covers the whole label, as a click anywhere on it applies the suggestion.
    statusLabel->setCursor(r.suggestion.isEmpty() ? Qt::ArrowCursor : Qt::PointingHandCursor);
}

void FormSearchAll::applySuggestion()
{
    // A copy is taken because runSearch() replaces the result that holds it. An empty suggestion
    // ends the call here, so callers need not check for one.
    const QString suggestion = m_model.result().suggestion;
    if (suggestion.isEmpty())
        return;
    queryField->setText(suggestion);
    runSearch();
    queryField->setFocus();
}

void FormSearchAll::openRow(int row)
{
    const SearchResult &r = m_model.result();
    if (row >= 0 && row < m_model.notes().size()) {
        if (m_openBookmark)
            m_openBookmark(m_model.notes()[row]);
        // A bookmark's row ends here even when no callback is set, so it is not looked up among
        // the hits.
        return;
    }
    // Null covers a row of -1 and a row past the end.
    const SearchHit *found = m_model.hitAt(row);
    if (!found)
        return;
    const SearchHit &hit = *found;
    const SearchDocument &d = hit.doc;
    switch (d.kind) {
    case DocKind::OldPhoto:
    case DocKind::NewPhoto:
    case DocKind::PlanPhoto: {
        // True only when the dating line matches and the body does not; a match in both counts as
        // one in the body.
        const bool inDating = !r.matcher.firstMatch(hit.body) && r.matcher.firstMatch(hit.dating);
        m_opener.openPhoto(d.theme, d.section, d.number, d.photoKind(), r.matcher, inDating);
        break;
    }
    case DocKind::Section:
        m_opener.openSection(d.theme, d.section);
        break;
    case DocKind::Article:
        m_opener.openArticle(d.book, d.article, r.matcher);
        break;
    case DocKind::About:
        m_opener.openAbout(d.entry, r.matcher);
        break;
    }
}

bool FormSearchAll::eventFilter(QObject *watched, QEvent *event)
{
    // A key that fails (its row unreadable) is taken all the same.
    bool consumed = true;
    // If filterEvent() throws, the assignment does not take place and the event counts as
    // consumed.
    runGuarded(this, [&] { consumed = filterEvent(watched, event); });
    return consumed;
}

bool FormSearchAll::filterEvent(QObject *watched, QEvent *event)
{
    if (watched == statusLabel && event->type() == QEvent::MouseButtonRelease) {
        applySuggestion();
        // The label still gets the release for its own link handling.
        return false;
    }
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    if (watched == queryField) {
        if (key->key() == Qt::Key_Down || key->key() == Qt::Key_PageDown) {
            // Typed text that has not been searched yet is searched first.
            if (m_typing.isActive())
                runSearch();
            // With no rows the focus stays in the box, though the key is still taken.
            if (m_model.rowCount() > 0) {
                resultList->setFocus(Qt::TabFocusReason);
                resultList->setCurrentIndex(m_model.index(0));
            }
            return true;
        }
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            if (m_typing.isActive())
                runSearch();
            // A new search resets the model and with it the selection, so Enter right after typing
            // goes to the suggestion. A row is opened from the box only if it is still selected.
            const QModelIndex current = resultList->currentIndex();
            if (current.isValid() && resultList->selectionModel()->isSelected(current))
                openRow(current.row());
            else
                applySuggestion();
            return true;
        }
        // Other keys go on to the box, so that typing and cursor movement work as usual.
        return false;
    }
    // An invalid index has row -1, so Up with no current row leaves the list as well.
    if (watched == resultList && key->key() == Qt::Key_Up &&
        resultList->currentIndex().row() <= 0) {
        // Up from the first row goes back to the text.
        resultList->clearSelection();
        // The current row is dropped along with the selection, so Enter in the box no longer opens
        // it.
        resultList->setCurrentIndex({});
        queryField->setFocus(Qt::BacktabFocusReason);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace kraeved::search
