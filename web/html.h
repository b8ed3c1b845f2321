#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

namespace kraeved::web::html {

// Where the pages are read, which decides what their policy admits besides their own files.
enum class PageHost {
    Files, // a folder opened from file:// (or served by any web server as it is)
    Zim,   // a ZIM file, which kiwix-serve serves with its own toolbar put into every page
};

// Text from the disc made safe for an HTML element or attribute: & < > " ' escaped, control
// characters other than tab and line ends left out (no valid page holds them).
QString escape(QStringView text);

// What every page shares: the document's frame around the body.
struct PageFrame {
    QString title;       // the page's own title (escaped here)
    QString siteTitle;   // the encyclopedia's title (escaped here)
    QString bodyClass;   // a class for the body element, or empty
    QStringList scripts; // the site's own script files, relative paths
    QStringList trail;   // "<a href=…>…</a>" pieces of the way back home, already HTML
    PageHost host = PageHost::Files;
};

// A whole page: doctype, lang="ru", the content security policy (only the folder's own files:
// no inline scripts or styles, no other address), the style sheet, a link past the navigation
// to the content, the trail, the body, a footer with the home and search links.
QString page(const PageFrame &frame, const QString &bodyHtml);

// An <a> element to a page of the site with an escaped text.
QString link(const QString &href, QStringView text);

// The text a body's HTML shows as the page's own: its navigation (<nav> elements) and scripts
// left out, the tags taken off, entities decoded, runs of white space made one blank. What the
// ZIM's full-text index is given for a page, so that a menu word finds no page. Any thread.
QString ownText(QStringView bodyHtml);

// The policy the pages carry. A ZIM's pages also admit the two things kiwix-serve's toolbar
// needs that are not files of its own: the event-handler attributes its jQuery sets while it
// tests the browser (the handler "t", admitted by its hash alone, so no other handler runs),
// and the 1x1 GIF its menu style sheet gives as a data: address.
QString contentSecurityPolicy(PageHost host = PageHost::Files);

} // namespace kraeved::web::html
