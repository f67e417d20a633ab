/*
 * Checks the map writers against one tree built by hand, without a crawl. BuildMap and Context
 * give each test the same nodes and the same fixed name on disk, and CaptureOutput runs a writer
 * over an OutputBuffer and returns its bytes as a string. The tests then compare the announced
 * size with the bytes written, the output at small capacities with that at the default one, and
 * chosen JSON and CSV records with literal text.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "common/output_capture.h"
#include "map_tree_builder.h"
#include "mapfile/output_buffer.h"
#include "report/csv_map_writer.h"
#include "report/json_map_writer.h"
#include "report/map_format_writer.h"

namespace veltrane {
namespace {

using testing::AddUnder;
using testing::CaptureOutput;
using testing::PrepareMap;

// A map with every kind of node and texts that need escaping, one of them a path of
// 255 quotation marks whose node is longer than the smaller blocks below.
void BuildMap(SiteMap& map) {
  PrepareMap(map);
  // The comma makes CSV put the file names between quotation marks, while the other fields of the
  // rows expected below stay bare.
  map.BaseDir = "/srv/si,te/";
  // Later calls pass &root again, so a node must keep its address while others are added.
  LinkNode& root = AddUnder(map, nullptr, "index.htm");
  AddUnder(map, &root, std::string(255, '"')).Exists = false;
  AddUnder(map, &root, "caf\xE9.htm").Line = 3;
  // The largest 32-bit unsigned value would come out as -1 from a signed conversion.
  AddUnder(map, &root, "#top").Line = 4294967295u;
  // The other host makes this node offsite, so its display text becomes a full address and its
  // file_name null.
  AddUnder(map, &root, "x\\y.htm", "elsewhere");
  LinkNode& upper = AddUnder(map, &root, "Page.HTM");
  upper.FoundIgnoringCase = true;
  AddUnder(map, &upper, "index.htm").Circular = true;
}

// The lookup answers page.htm for whatever node it is asked about, yet the expected records carry
// that name just for Page.HTM, the one with FoundIgnoringCase set.
ReportContext Context() {
  ReportContext context;
  context.NameOnDisk = [](const SiteMap&, const LinkNode&) { return std::string("page.htm"); };
  return context;
}

// The size a save announces is the size of the file it writes, in every format.
TEST(MapFormats, TheSizeOfEachFormatIsTheNumberOfBytesItsWriterWrites) {
  SiteMap map;
  BuildMap(map);
  const ReportContext context = Context();
  for (const MapFileFormat format : {MapFileFormat::MapText, MapFileFormat::Utf8Text,
                                     MapFileFormat::Json, MapFileFormat::Csv, MapFileFormat::Dot}) {
    SCOPED_TRACE(static_cast<int>(format));
    const std::string written =
        CaptureOutput(OutputBuffer::kDefaultCapacity,
                      [&](OutputBuffer& out) { WriteMapFormat(format, map, context, out); });
    // Two empty results would also agree in size.
    EXPECT_FALSE(written.empty());
    EXPECT_EQ(MapFormatSize(format, map, context), written.size());
  }
}

// Nodes are written straight into the output's block, or through a scratch buffer
// when the block is too small for one: the bytes are the same at every capacity.
TEST(MapWriters, WriteTheSameBytesWhateverTheBlockSize) {
  SiteMap map;
  BuildMap(map);
  const ReportContext context = Context();
  const auto json = [&](OutputBuffer& out) { WriteJsonMap(out, map, context); };
  const auto csv = [&](OutputBuffer& out) { WriteCsvMap(out, map, context); };
  const std::string whole_json = CaptureOutput(OutputBuffer::kDefaultCapacity, json);
  const std::string whole_csv = CaptureOutput(OutputBuffer::kDefaultCapacity, csv);
  // In JSON the 255 escaped quotation marks of one path take at least 510 bytes, more than a block
  // of 300.
  for (const std::size_t capacity : {1, 7, 300, 1000, 2000}) {
    EXPECT_EQ(CaptureOutput(capacity, json), whole_json) << "capacity " << capacity;
    EXPECT_EQ(CaptureOutput(capacity, csv), whole_csv) << "capacity " << capacity;
  }
}

TEST(MapWriters, WriteEachNodeAsDocumented) {
  SiteMap map;
  BuildMap(map);
  const ReportContext context = Context();
  const std::string json = CaptureOutput(
      OutputBuffer::kDefaultCapacity, [&](OutputBuffer& out) { WriteJsonMap(out, map, context); });
  const std::string csv = CaptureOutput(OutputBuffer::kDefaultCapacity,
                                        [&](OutputBuffer& out) { WriteCsvMap(out, map, context); });
  // Numbers count from 0 at the root, so the third node added is 2. Each fragment opens with the
  // line break and brace that start a node; the last one stops after the kind.
  const char* const json_nodes[] = {
      "\n{\"number\":2,\"parent\":0,\"depth\":1,\"kind\":\"ordinary\",\"scheme\":\"http\","
      "\"host\":\"site\",\"path\":{\"bytes\": \"caf\\u00e9.htm\"},\"display_text\":{\"bytes\": "
      "\"caf\\u00e9.htm\"},\"file_name\":{\"bytes\": \"/srv/si,te/caf\\u00e9.htm\"},"
      "\"found_ignoring_case\":false,\"name_on_disk\":null,\"line\":3}",
      "\n{\"number\":3,\"parent\":0,\"depth\":1,\"kind\":\"into-page\",\"scheme\":\"http\","
      "\"host\":\"site\",\"path\":\"#top\",\"display_text\":\"#top\",\"file_name\":null,"
      "\"found_ignoring_case\":false,\"name_on_disk\":null,\"line\":4294967295}",
      "\n{\"number\":4,\"parent\":0,\"depth\":1,\"kind\":\"offsite\",\"scheme\":\"http\","
      "\"host\":\"elsewhere\",\"path\":\"x\\\\y.htm\",\"display_text\":\"http://elsewhere/"
      "x\\\\y.htm\","
      "\"file_name\":null,\"found_ignoring_case\":false,\"name_on_disk\":null,\"line\":null}",
      "\n{\"number\":5,\"parent\":0,\"depth\":1,\"kind\":\"ordinary\",\"scheme\":\"http\","
      "\"host\":\"site\",\"path\":\"Page.HTM\",\"display_text\":\"Page.HTM\","
      "\"file_name\":\"/srv/si,te/"
      "Page.HTM\",\"found_ignoring_case\":true,\"name_on_disk\":\"page.htm\",\"line\":null}",
      "\n{\"number\":6,\"parent\":5,\"depth\":2,\"kind\":\"circular\"",
  };
  for (const char* node : json_nodes) EXPECT_NE(json.find(node), std::string::npos) << node;
  // The line ends on both sides make a match cover a whole record, including the empty last field
  // of a node without a line.
  const char* const csv_rows[] = {
      "\r\n0,,0,ordinary,http,site,index.htm,index.htm,\"/srv/si,te/index.htm\",false,,true,\r\n",
      "\r\n2,0,1,ordinary,http,site,caf\xE9.htm,caf\xE9.htm,\"/srv/si,te/"
      "caf\xE9.htm\",false,,false,3\r\n",
      "\r\n3,0,1,into-page,http,site,#top,#top,,false,,true,4294967295\r\n",
      "\r\n4,0,1,offsite,http,elsewhere,x\\y.htm,http://elsewhere/x\\y.htm,,false,,true,\r\n",
      "\r\n5,0,1,ordinary,http,site,Page.HTM,Page.HTM,\"/srv/si,te/"
      "Page.HTM\",true,page.htm,true,\r\n",
  };
  for (const char* row : csv_rows) EXPECT_NE(csv.find(row), std::string::npos) << row;
}

}  // namespace
}  // namespace veltrane
