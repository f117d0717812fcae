/*
 * Pulls the mark scans out of XML by streaming it through expat. ReadDzxMarks feeds the input to
 * the parser in pieces, and the callbacks share one Collector: OnStart and OnEnd keep the stack of
 * open elements, OnText gathers the digits, and OnEnd turns them into a scan number as the element
 * closes. A bad number is only remembered during parsing and reported after the last piece;
 * otherwise the collected scans are then filtered, sorted and freed of repeats.
 */
#include "core/convert/dzx_marks.h"

#include <expat.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <charconv>
#include <memory>
#include <string_view>

#include "core/formats/file_beside.h"
#include "core/formats/file_stream.h"

namespace karvel {
namespace {

// Element name without a namespace prefix.
std::string_view LocalName(const XML_Char* name) {
  const std::string_view full(name);
  const size_t colon = full.rfind(':');
  return colon == std::string_view::npos ? full : full.substr(colon + 1);
}

// "WayPt" must be the whole name, while the other two match anywhere in it: "Marks" and "bookmark"
// pass, "MARK" does not.
bool ListsMarks(std::string_view element) {
  return element == "WayPt" || element.find("Mark") != std::string_view::npos ||
         element.find("mark") != std::string_view::npos;
}

// Collects the text of <scan> elements inside mark-listing elements.
struct Collector {
  std::vector<std::string> open;  // local names from the root down
  std::string text;
  std::vector<long long> scans;
  std::string bad_scan;  // the first <scan> text that is not a whole number

  // Only the direct parent counts, so a scan element nested deeper or listed under something else
  // is ignored. OnEnd must ask this before it pops the element.
  bool InScanOfMark() const {
    return open.size() >= 2 && open.back() == "scan" && ListsMarks(open[open.size() - 2]);
  }
};

void OnStart(void* data, const XML_Char* name, const XML_Char**) {
  auto* c = static_cast<Collector*>(data);
  c->open.emplace_back(LocalName(name));
  c->text.clear();
}

void OnEnd(void* data, const XML_Char*) {
  auto* c = static_cast<Collector*>(data);
  if (c->InScanOfMark()) {
    std::string_view digits(c->text);
    while (!digits.empty() && std::isspace(static_cast<unsigned char>(digits.front()))) digits.remove_prefix(1);
    while (!digits.empty() && std::isspace(static_cast<unsigned char>(digits.back()))) digits.remove_suffix(1);
    long long scan = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), scan);
    // from_chars stops without an error at the first character it cannot use, so the end is
    // compared too: "12.5" stops after 12 and is refused. The added quotes keep bad_scan non-empty
    // even for an empty scan element, so the test after parsing still sees it.
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size()) {
      if (c->bad_scan.empty()) c->bad_scan = "\"" + std::string(digits) + "\"";
    } else {
      c->scans.push_back(scan);
    }
  }
  c->open.pop_back();
  c->text.clear();
}

void OnText(void* data, const XML_Char* text, int length) {
  auto* c = static_cast<Collector*>(data);
  // Only a <scan>'s own text is kept, and a number is short.
  if (c->InScanOfMark() && c->text.size() < 64) c->text.append(text, static_cast<size_t>(length));
}

struct ParserFree {
  void operator()(XML_Parser parser) const { XML_ParserFree(parser); }
};

}  // namespace

std::string DzxFileBeside(const std::string& dzt_path) { return FileBeside(dzt_path, ".DZX"); }

ConvertResult ReadDzxMarks(const std::string& dzx_path, long long traces, std::vector<int32_t>& scans) {
  UniqueFile file = OpenUniqueFile(dzx_path, "rb");
  if (!file) return ConvertResult::Fail(ConvertStatus::kCannotOpen, dzx_path + ": the DZX file cannot be opened.");
  std::unique_ptr<XML_ParserStruct, ParserFree> parser(XML_ParserCreate(nullptr));
  if (!parser) return ConvertResult::Fail(ConvertStatus::kBadMarks, dzx_path + ": no storage to read the DZX file.");
  Collector collector;
  XML_SetUserData(parser.get(), &collector);
  XML_SetElementHandler(parser.get(), OnStart, OnEnd);
  XML_SetCharacterDataHandler(parser.get(), OnText);

  char buffer[1 << 14];
  for (bool last = false; !last;) {
    const size_t got = std::fread(buffer, 1, sizeof buffer, file.get());
    if (std::ferror(file.get()))
      return ConvertResult::Fail(ConvertStatus::kCannotOpen, dzx_path + ": the DZX file cannot be read.");
    // A short read means the end. A file of exactly 16384 bytes needs a second, empty read, whose
    // final call lets expat report elements left open.
    last = got < sizeof buffer;
    if (XML_Parse(parser.get(), buffer, static_cast<int>(got), last) == XML_STATUS_ERROR) {
      return ConvertResult::Fail(ConvertStatus::kBadMarks, dzx_path + ": the DZX file is not valid XML (line " +
                                                               std::to_string(XML_GetCurrentLineNumber(parser.get())) +
                                                               ": " + XML_ErrorString(XML_GetErrorCode(parser.get())) +
                                                               ").");
    }
  }
  if (!collector.bad_scan.empty())
    return ConvertResult::Fail(ConvertStatus::kBadMarks,
                               dzx_path + ": the DZX file lists the scan " + collector.bad_scan + ", not a number.");
  // Cleared only here, so a failure leaves the caller's vector as it was. With traces = 100, the
  // scans 7, 3, 100, 7, -1 become 3, 7: numbers out of range are dropped without an error.
  scans.clear();
  for (long long scan : collector.scans) {
    if (scan >= 0 && scan < traces && scan <= INT32_MAX) scans.push_back(static_cast<int32_t>(scan));
  }
  std::sort(scans.begin(), scans.end());
  scans.erase(std::unique(scans.begin(), scans.end()), scans.end());
  return {};
}

}  // namespace karvel
