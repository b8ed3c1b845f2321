/*
 * Holds the style sheet and the two browser scripts of the web pages as text compiled into the
 * program, each returned as bytes by its own function. They depend on each other and on the pages
 * through names alone: the scripts look up elements by id, set classes the style sheet has rules
 * for, and the search reads its index from a global variable. Renaming an id, a class or an index
 * field therefore means changing both sides, and the C++ compiler will not notice a mismatch.
 */
#include "web/assets.h"

namespace kraeved::web::assets {

// Returns the whole sheet as one raw literal, so quotes and backslashes in the CSS need no
// escaping; the text must not contain the literal's closing sequence.
QByteArray styleSheet()
{
    // The grids fit as many columns as their minimum width allows. In the body's widest content,
    // 70rem, cards of at least 12rem with 1rem gaps make five columns (64rem; six would need
    // 77rem), each stretched to 13.2rem. The media block has to stay last: its selectors weigh the
    // same as the earlier ones, so only the order lets it win. The rules under .compare.js lay one
    // picture over the other and apply only once the compare script adds that class; until then
    // the two follow one another in the page.
    return R"css(*, *::before, *::after { box-sizing: border-box; }
html { -webkit-text-size-adjust: 100%; }
body { margin: 0 auto; max-width: 72rem; padding: 0 1rem 2rem; font: 1rem/1.5 "DejaVu Sans", "Liberation Sans", Arial, sans-serif; color: #222; background: #fbf8f1; overflow-wrap: anywhere; }
a { color: #1f4e8c; }
a:focus-visible, button:focus-visible, input:focus-visible { outline: 3px solid #d9822b; outline-offset: 2px; }
img, video { max-width: 100%; height: auto; }
audio { display: block; width: 100%; max-width: 30rem; min-height: 2.5rem; }
.skip { position: absolute; left: -999px; }
.skip:focus { position: static; display: inline-block; padding: .5rem; background: #fff; }
header { border-bottom: 1px solid #d8d0bd; margin-bottom: 1rem; }
header .site { margin: .5rem 0; font-weight: bold; }
header .site a { text-decoration: none; color: #5b3a12; }
.trail { list-style: none; margin: 0 0 .5rem; padding: 0; display: flex; flex-wrap: wrap; gap: .25rem .5rem; font-size: .9rem; }
.trail li + li::before { content: "›"; margin-right: .5rem; color: #888; }
footer { border-top: 1px solid #d8d0bd; margin-top: 2rem; font-size: .9rem; }
h1 { font-size: 1.6rem; line-height: 1.25; }
.parts, .variants, .pager { list-style: none; padding: 0; display: flex; flex-wrap: wrap; gap: .5rem 1rem; }
.parts a, .variants a, .pager a, .variants .current { display: inline-block; padding: .35rem .7rem; border: 1px solid #c9bfa6; border-radius: .3rem; background: #fff; text-decoration: none; }
.variants .current { background: #5b3a12; color: #fff; border-color: #5b3a12; }
.cards, .thumbs { list-style: none; padding: 0; display: grid; gap: 1rem; grid-template-columns: repeat(auto-fill, minmax(9rem, 1fr)); }
.cards a, .thumbs a { display: block; text-decoration: none; }
.cards img { display: block; width: 100%; aspect-ratio: 27 / 25; object-fit: cover; border: 1px solid #d8d0bd; }
.thumbs img { display: block; border: 1px solid #d8d0bd; background: #fff; }
.thumbs .t, .cards .t { display: block; }
.thumbs .d, .cards .n { display: block; font-size: .85rem; color: #666; }
.nothumb { display: block; width: 100%; max-width: 200px; aspect-ratio: 3 / 2; background: #e8e1d0; font-size: .8rem; padding: .3rem; }
.picture { margin: 1rem 0; }
.picture img { display: block; border: 1px solid #d8d0bd; }
figcaption { font-size: .85rem; color: #666; }
.sectionpic img { display: block; max-width: 270px; }
.text { max-width: 46rem; }
aside.text { border-left: 3px solid #d8d0bd; padding-left: 1rem; margin-top: 1.5rem; }
.dating { font-style: italic; color: #5b3a12; }
.missing { color: #8a3b12; }
.ac { text-align: center; }
.ar { text-align: right; }
.fs-s { font-size: .85em; }
.fs-l { font-size: 1.2em; }
.fs-xl { font-size: 1.45em; }
.fs-xxl { font-size: 1.8em; }
.table { overflow-x: auto; max-width: 100%; }
table { border-collapse: collapse; margin: 1rem 0; }
td { border: 1px solid #c9bfa6; padding: .3rem .5rem; vertical-align: top; }
.media { list-style: none; padding: 0; }
.media li { margin-bottom: 1.5rem; }
.media .t { font-weight: bold; margin-bottom: .3rem; }
.compare img { display: block; width: auto; max-width: 100%; height: auto; }
.compare .then, .compare .now { margin-bottom: 1rem; }
.compare .label { display: block; font-weight: bold; margin-bottom: .3rem; }
.compare.js { position: relative; width: fit-content; max-width: 100%; }
.compare.js .now { position: absolute; inset: 0; margin: 0; overflow: hidden; }
.compare.js .now img { width: 100%; height: 100%; object-fit: cover; }
.compare.js .label { position: absolute; top: .5rem; z-index: 2; margin: 0; padding: .1rem .4rem; background: rgba(0, 0, 0, .6); color: #fff; border-radius: 3px; }
.compare.js .then .label { left: .5rem; }
.compare.js .now .label { right: .5rem; }
.compare.js .then { margin: 0; }
.compare.js .now::before { content: ""; position: absolute; top: 0; bottom: 0; left: var(--cut, 50%); width: 3px; margin-left: -1px; background: #fff; box-shadow: 0 0 3px #000; z-index: 1; }
.divider input { width: 100%; max-width: 48rem; }
form[role=search] { display: flex; flex-wrap: wrap; gap: .5rem; align-items: center; }
form[role=search] label { flex-basis: 100%; }
form[role=search] input { flex: 1 1 12rem; min-width: 0; font-size: 1rem; padding: .4rem; }
form[role=search] button { font-size: 1rem; padding: .4rem 1rem; }
.results { padding-left: 1.5rem; }
.results li { margin-bottom: 1rem; }
.results .snippet { margin: .2rem 0 0; color: #444; }
mark { background: #f6dd8a; }
@media (min-width: 48rem) {
  .cards { grid-template-columns: repeat(auto-fill, minmax(12rem, 1fr)); }
  .thumbs { grid-template-columns: repeat(auto-fill, minmax(12.5rem, 1fr)); }
  h1 { font-size: 2rem; }
}
)css";
}

// Returns the script that answers a query in the browser. The query is read from the address, cut
// into folded words, and each word is turned into stem numbers. The stems' page lists are united
// for one word and intersected between words, so a page must match every word, and one unknown
// word empties the result. The index must be loaded before this script runs, as it is read once at
// the start; without it a message is shown. In it, forms maps a word to a stem number, stems lists
// page numbers by stem, and a page is its address, title and text.
QByteArray searchScript()
{
    // An exact form wins, then the forms the word begins, then the longest fitting stem: with stem
    // "дом", stemLeast 3 and endingMost 3, an unlisted "домами" finds it, as 6 - 3 is within 3.
    // The index's forms must be folded like the query, with ё as е. The snippet cuts the original
    // text at offsets found in the folded one, so folding must keep lengths. It starts up to 8
    // words before the first match and takes 20: a match at index 30 shows words 22 to 41. The
    // status gives the full count, though at most 200 pages are listed, in page number order.
    return R"js('use strict';
(function () {
  var data = window.KRAEVED_SEARCH;
  var wordPattern = /[\p{L}\p{N}]+(?:['\u2019\p{M}][\p{L}\p{N}]+)*/gu;

  function fold(text) {
    return text.toLowerCase().replace(/ё/g, 'е');
  }
  function words(text) {
    return fold(text).match(wordPattern) || [];
  }
  // The stems a typed word stands for: its own form's, else those of every form it begins,
  // else the longest stem of the texts that begins it (the word without its ending).
  function stemsOf(word) {
    if (Object.prototype.hasOwnProperty.call(data.forms, word))
      return [data.forms[word]];
    var stems = [];
    for (var form in data.forms) {
      if (form.lastIndexOf(word, 0) === 0 && stems.indexOf(data.forms[form]) < 0)
        stems.push(data.forms[form]);
    }
    if (stems.length)
      return stems;
    var best = -1;
    data.stemText.forEach(function (stem, s) {
      if (stem.length >= data.stemLeast && word.length - stem.length <= data.endingMost &&
          word.lastIndexOf(stem, 0) === 0 && (best < 0 || stem.length > data.stemText[best].length))
        best = s;
    });
    return best >= 0 ? [best] : [];
  }
  function pagesOf(stems) {
    var seen = {};
    stems.forEach(function (s) {
      data.stems[s].forEach(function (p) { seen[p] = true; });
    });
    return seen;
  }
  function find(query) {
    var list = words(query);
    if (!list.length)
      return { pages: [], stems: [] };
    var allStems = [];
    var result = null;
    list.forEach(function (w) {
      var stems = stemsOf(w);
      allStems = allStems.concat(stems);
      var pages = pagesOf(stems);
      if (result === null) {
        result = pages;
      } else {
        var both = {};
        for (var p in result)
          if (pages[p])
            both[p] = true;
        result = both;
      }
    });
    var pages = Object.keys(result).map(Number).sort(function (a, b) { return a - b; });
    return { pages: pages, stems: allStems };
  }
  // About twenty words of the page's text around its first match, the matches marked.
  function snippet(text, stems, into) {
    var found = [];
    var m;
    wordPattern.lastIndex = 0;
    var folded = fold(text);
    while ((m = wordPattern.exec(folded)) !== null) {
      var stem = data.forms[m[0]];
      found.push({ start: m.index, end: m.index + m[0].length, hit: stem !== undefined && stems.indexOf(stem) >= 0 });
    }
    var first = 0;
    for (var i = 0; i < found.length; ++i)
      if (found[i].hit) { first = i; break; }
    var from = Math.max(0, first - 8);
    var to = Math.min(found.length, from + 20);
    if (from > 0)
      into.appendChild(document.createTextNode('… '));
    for (var k = from; k < to; ++k) {
      var end = k + 1 < to ? found[k + 1].start : found[k].end;
      var piece = text.substring(found[k].start, found[k].end);
      if (found[k].hit) {
        var mark = document.createElement('mark');
        mark.textContent = piece;
        into.appendChild(mark);
      } else {
        into.appendChild(document.createTextNode(piece));
      }
      into.appendChild(document.createTextNode(text.substring(found[k].end, end)));
    }
    if (to < found.length)
      into.appendChild(document.createTextNode(' …'));
  }
  function show(query) {
    var status = document.getElementById('status');
    var results = document.getElementById('results');
    while (results.firstChild)
      results.removeChild(results.firstChild);
    if (!data) {
      status.textContent = 'Указатель поиска не найден.';
      return;
    }
    if (!words(query).length) {
      status.textContent = '';
      return;
    }
    var found = find(query);
    status.textContent = found.pages.length ? 'Найдено: ' + found.pages.length : 'Ничего не найдено';
    found.pages.slice(0, 200).forEach(function (p) {
      var page = data.pages[p];
      var li = document.createElement('li');
      var a = document.createElement('a');
      a.href = page[0];
      a.textContent = page[1];
      li.appendChild(a);
      var para = document.createElement('p');
      para.className = 'snippet';
      snippet(page[2], found.stems, para);
      li.appendChild(para);
      results.appendChild(li);
    });
  }
  function start() {
    var input = document.getElementById('q');
    var query = new URLSearchParams(window.location.search).get('q') || '';
    input.value = query;
    // The form is sent as it is (GET search.html?q=...): the query stays in the address, so a
    // reload, Back and a shared link show the same results.
    show(query);
  }
  if (document.readyState === 'loading')
    document.addEventListener('DOMContentLoaded', start);
  else
    start();
})();
)js";
}

// Returns the script for a page that compares two pictures of a place with a movable divider. It
// needs the elements with ids compare and divider; if either is absent it stops before changing
// anything, so the page keeps its plain layout and the script does no harm on pages without a
// comparison.
QByteArray compareScript()
{
    // The divider's value is the percentage cut from the left of the upper picture: at 30 the left
    // 30% shows the picture below, and the line drawn by the style sheet stands at 30% through
    // --cut. The clip and the variable must be set together, or the line leaves the edge. The
    // control's parent is unhidden only here, since the divider does nothing without the script,
    // and the first call of cut matches the picture to the control's starting value before any
    // input.
    return R"js('use strict';
(function () {
  function start() {
    var box = document.getElementById('compare');
    var control = document.getElementById('divider');
    if (!box || !control)
      return;
    var now = box.querySelector('.now');
    box.classList.add('js');
    control.parentNode.hidden = false;
    function cut() {
      var v = Number(control.value);
      now.style.clipPath = 'inset(0 0 0 ' + v + '%)';
      now.style.setProperty('--cut', v + '%');
    }
    control.addEventListener('input', cut);
    cut();
  }
  if (document.readyState === 'loading')
    document.addEventListener('DOMContentLoaded', start);
  else
    start();
})();
)js";
}

} // namespace kraeved::web::assets
