#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

namespace kraeved::web::html {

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

// The policy the pages carry.
QString contentSecurityPolicy();

} // namespace kraeved::web::html
