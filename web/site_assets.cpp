#include "web/site_assets.h"

namespace dravlin::web {

// Readable on a phone (one column, tables as lines), printed without the navigation.
const std::string_view kStyleSheet =
    R"css(html { font: 100%/1.45 system-ui, sans-serif; color: #1b1b1b; background: #fff; }
body { max-width: 60rem; margin: 0 auto; padding: 0.5rem 1rem 2rem; }
a { color: #0645ad; }
a:visited { color: #5a3696; }
h1 { font-size: 1.5rem; margin: 0.6rem 0; overflow-wrap: anywhere; }
h2 { font-size: 1.15rem; margin: 1.2rem 0 0.4rem; }
nav.trail, nav.steps { font-size: 0.95rem; margin: 0.3rem 0; }
nav.steps span { color: #767676; }
.by, .date, .count { color: #555; }
.date { white-space: nowrap; font-variant-numeric: tabular-nums; }
td.date, td.count { width: 1%; }
.count { text-align: right; }
table { border-collapse: collapse; width: 100%; }
th, td { text-align: left; vertical-align: top; padding: 0.25rem 0.6rem 0.25rem 0; border-bottom: 1px solid #e3e3e3; }
td { overflow-wrap: anywhere; }
dl.fields { display: grid; grid-template-columns: max-content 1fr; gap: 0.1rem 0.8rem; margin: 0.5rem 0 1rem; }
dl.fields dt { font-weight: 600; }
dl.fields dd { margin: 0; overflow-wrap: anywhere; }
pre.text { font: 0.95rem/1.45 ui-monospace, monospace; white-space: pre-wrap; overflow-wrap: anywhere;
  background: #f7f7f5; border-left: 3px solid #d8d8d0; padding: 0.6rem 0.8rem; margin: 0.6rem 0; }
.tree ul { list-style: none; margin: 0; padding-left: 1.1rem; border-left: 1px solid #d0d0d0; }
.tree > ul { padding-left: 0; border-left: 0; }
.tree li { margin: 0.15rem 0; }
.tree ul.flat { border-left-style: dashed; }
.tree .level { color: #555; font-variant-numeric: tabular-nums; white-space: nowrap; }
input[type=search] { font: inherit; width: 100%; max-width: 30rem; padding: 0.3rem; }
#results li { margin: 0.3rem 0; }
.note { background: #fff4d6; padding: 0.5rem; }
@media (max-width: 40rem) {
  body { padding: 0.3rem 0.6rem 1rem; }
  table.messages thead { display: none; }
  table.messages tr { display: block; padding: 0.3rem 0; border-bottom: 1px solid #e3e3e3; }
  table.messages td { display: inline; border: 0; padding: 0 0.5rem 0 0; }
  table.messages td:last-child { display: block; }
  dl.fields { grid-template-columns: 1fr; }
  dl.fields dd { margin-bottom: 0.3rem; }
}
@media print {
  nav, .orders, #words { display: none; }
  a { color: inherit; text-decoration: none; }
  pre.text { background: none; border: 0; padding: 0; }
  body { max-width: none; }
}
)css";

// Finds the messages that hold every word typed, each as the beginning of one of their words,
// by the index's rules (web/search_words.h): words are the runs of the same characters, folded
// the same way. Results are put into the page as text only. "search.html#q=words" searches
// for those words when the page opens.
const std::string_view kSearchScript = R"js("use strict";
(function () {
  var index = window.DRAVLIN_INDEX;
  var input = document.getElementById("words");
  var summary = document.getElementById("summary");
  var results = document.getElementById("results");
  var shown = 200;
  if (!index) {
    summary.textContent = "The search index, search-index.js, could not be loaded.";
    return;
  }
  var words = index.words, lists = index.lists, messages = index.messages;
  var decoded = new Array(words.length);
  var marks = new Uint32Array(messages.length + 1);

  function isWordCharacter(c) {
    if (c < 0x80) return (c >= 48 && c <= 57) || (c >= 97 && c <= 122) || (c >= 65 && c <= 90);
    if (c < 0xC0 || c === 0xD7 || c === 0xF7) return false;
    if ((c >= 0x2000 && c <= 0x2BFF) || (c >= 0x3000 && c <= 0x303F) || (c >= 0xFE00 && c <= 0xFE0F)) return false;
    return c !== 0xFEFF && c < 0xFFF0;
  }
  function fold(c) {
    return (c >= 65 && c <= 90) || (c >= 0xC0 && c <= 0xDE && c !== 0xD7) ? c + 32 : c;
  }
  function wordsOf(text) {
    var found = [], word = "";
    for (var ch of text) {
      var c = ch.codePointAt(0);
      if (isWordCharacter(c)) {
        word += String.fromCodePoint(fold(c));
      } else if (word) {
        found.push(word);
        word = "";
      }
    }
    if (word) found.push(word);
    return found;
  }
  var MORE = "ABCDEFGHIJKLMNOPQRSTUVWXYZwxyz+-", LAST = "0123456789abcdefghijklmnopqrstuv";
  function numbers(w) {
    if (decoded[w]) return decoded[w];
    var list = lists[w], out = [], value = 0, previous = 0;
    for (var i = 0; i < list.length; i++) {
      var ch = list.charAt(i), digit = MORE.indexOf(ch);
      if (digit >= 0) {
        value = value * 32 + digit;
      } else {
        previous += value * 32 + LAST.indexOf(ch);
        out.push(previous);
        value = 0;
      }
    }
    return (decoded[w] = out);
  }
  // The index's words are sorted as this script compares strings, by UTF-16 code units.
  function firstAtOrAfter(prefix) {
    var low = 0, high = words.length;
    while (low < high) {
      var middle = (low + high) >> 1;
      if (words[middle] < prefix) low = middle + 1; else high = middle;
    }
    return low;
  }
  function search() {
    var typed = wordsOf(input.value);
    results.textContent = "";
    if (typed.length === 0) {
      summary.textContent = "Type words to find the messages that hold them.";
      return;
    }
    marks.fill(0);
    for (var t = 0; t < typed.length; t++) {
      var prefix = typed[t];
      for (var w = firstAtOrAfter(prefix); w < words.length && words[w].startsWith(prefix); w++) {
        var list = numbers(w);
        for (var i = 0; i < list.length; i++) {
          if (marks[list[i]] === t) marks[list[i]] = t + 1;
        }
      }
    }
    var found = [];
    for (var m = 1; m <= messages.length; m++) {
      if (marks[m] === typed.length) found.push(m);
    }
    summary.textContent = found.length === 0 ? "No message holds all of these words." :
      (found.length === 1 ? "1 message" : found.length + " messages") +
      (found.length > shown ? ", the first " + shown + " of them:" : ":");
    var items = document.createDocumentFragment();
    for (var k = 0; k < found.length && k < shown; k++) {
      var entry = messages[found[k] - 1];
      var item = document.createElement("li");
      var link = document.createElement("a");
      link.href = "m/" + found[k] + ".html";
      link.textContent = entry[0];
      var by = document.createElement("span");
      by.className = "by";
      by.textContent = " " + entry[1] + (entry[2] ? ", " + entry[2] : "");
      item.appendChild(link);
      item.appendChild(by);
      items.appendChild(item);
    }
    results.appendChild(items);
  }
  input.addEventListener("input", search);
  var asked = /^#q=(.*)$/.exec(location.hash);
  if (asked) {
    try {
      input.value = decodeURIComponent(asked[1].replace(/\+/g, " "));
    } catch (e) {
      input.value = asked[1];
    }
  }
  search();
  input.focus();
})();
)js";

}  // namespace dravlin::web
