/*
 * Serves a fixed set of small pages from a table built into the program. WebsitePage normalises
 * the path, looks for an exact match in kPages and has Html build the page afresh.
 */
#include "server/WebsitePages.h"

#include <array>
#include <utility>

namespace ovf::server {

namespace {

// Holds views only, so the texts must outlive the table, as string literals do.
struct Page {
  std::string_view path;
  std::string_view title;
  std::string_view text;
};

// The array's size follows from its entries, so a page is added by adding a line.
constexpr std::array kPages{
    Page{"", "Ovenfeest", "Het bakprogramma van de zondagavond: recepten, video's en de bakkers uit de tent."},
    Page{"/vragen", "Veelgestelde vragen",
         "Hoe doe ik mee? Waar vind ik de recepten van de uitzending? Hier staan de antwoorden."},
    Page{"/app", "De Ovenfeest-app", "Alle recepten uit de tent op je telefoon. Download de app en bak mee."},
    Page{"/app/android", "Ovenfeest in de winkel", "Installeer de Ovenfeest-app en laat weten wat je ervan vindt."},
    Page{"/privacy", "Privacyverklaring",
         "Welke gegevens de omroep verzamelt wanneer je de website en de apps gebruikt, en waarom."},
    Page{"/voorwaarden", "Voorwaarden", "De voorwaarden voor het gebruik van de apps van de omroep."},
    Page{"/index.php", "Recept insturen", "Stuur je eigen recept in, met een foto van het resultaat."},
};

// Title and text go in as written; a "<" or "&" meant as text has to be an entity in the table.
std::string Html(const Page& page) {
  std::string html = "<!DOCTYPE html>\n<html lang=\"nl\"><head><meta charset=\"utf-8\"><title>";
  html += page.title;
  html += "</title></head><body><h1>";
  html += page.title;
  html += "</h1><p>";
  html += page.text;
  html += "</p><p><a href=\"/website\">Ovenfeest</a> · <a href=\"/website/vragen\">Vragen</a></p></body></html>\n";
  return html;
}

}  // namespace

std::optional<std::string> WebsitePage(std::string_view path) {
  while (path.size() > 1 && path.back() == '/') path.remove_suffix(1);
  // The loop above turns "/app//" into "/app" but stops at one character, so a lone "/" is mapped
  // to the home page's empty path here.
  if (path == "/") path = "";
  for (const Page& page : kPages)
    if (page.path == path) return Html(page);
  return std::nullopt;
}

}  // namespace ovf::server
