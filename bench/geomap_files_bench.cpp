// The map's files at size: writing and reading a landmark file of 10^5 landmarks, the read
// beside libxml2's text reader walking every attribute of the same file (target: at least
// 0.5x) and the write beside libxml2's text writer putting the same 26 attributes, when
// libxml2 is there; and loading a calibration with its 3-megapixel JPEG and showing it
// (target: under 200 ms).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "BenchRatio.h"
#include "geo/Quor_geomap.h"
#include "platform/core/SysUtils.h"
#include "platform/graphics/ImageCodecs.h"
#include "tests/TestSupport.h"

#ifdef QUOR_HAVE_LIBXML2
#include <libxml/xmlreader.h>
#include <libxml/xmlwriter.h>
#endif

namespace {

using namespace quor;

// Also the count that the read benchmark expects back, so filling and checking cannot drift apart.
constexpr int kLandMarks = 100000;

// Landmarks with every field set and a caption, identifier and font of their own.
void FillLandMarks(TGeoMap& M) {
  // M must start empty: AddLandMark appends a blank entry and SetLandMarkData then overwrites
  // number i + 1, counted from 1. With earlier entries present, those would be overwritten
  // instead.
  for (int i = 0; i < kLandMarks; ++i) {
    M.AddLandMark(0, 0, 0);
    TLandMark L;
    // Runs from -60 to just under 60; i = 50,000 gives 0.
    L.Latitude = -60 + 120.0 * i / kLandMarks;
    L.Longitude = 10 + (i % 997) * 0.0173;
    L.Altitude = (i % 4001) * 0.5;
    // Stays within 0 to 199, so the cast to eight bits loses nothing.
    L.ClassFlag = static_cast<uint8_t>(i % 200);
    L.Tag = i;
    L.SymbolProps.FGColor = TColor(0x0000FF + i % 256);
    L.SymbolProps.BGColor = TColor(0xFFFFFF);
    L.SymbolProps.Size = 4 + i % 9;
    L.SymbolProps.Transparent = i % 2 == 0;
    L.SymbolProps.Kind = static_cast<TLandMarkElement>(i % 9);
    L.SymbolProps.Direction = i % 360;
    L.SymbolProps.Length = 10 + i % 30;
    L.Identifier = "LM" + std::to_string(i);
    // Most of these fractions have no exact binary form, so the files carry long decimals rather
    // than short round numbers.
    L.Time = 45000.25 + i / 1440.0;
    // Every tenth caption holds an ampersand and quotes, which need escaping inside an XML
    // attribute, so 10,000 of the landmarks exercise that path in writing and reading.
    L.Caption.Text = "Landmark " + std::to_string(i) + (i % 10 == 0 ? " & \"peak\"" : "");
    L.Caption.Size = 8 + i % 5;
    L.Caption.FontName = "DejaVu Sans";
    // Covers -3 to 3, and dy -2 to 2, so negative numbers are written too.
    L.Caption.dx = i % 7 - 3;
    L.Caption.dy = i % 5 - 2;
    M.SetLandMarkData(i + 1, L);
  }
}

// The ratios stay at -1 without libxml2 or when their benchmark is not run, and the time stays at
// 0; main uses these values to decide which lines to print.
double g_read_ratio = -1, g_write_ratio = -1, g_show_ms = 0;

void BM_LandMarkFileRead(benchmark::State& State) {
  test::ScopedTempFolder dir("quor-geomap-files-bench");
  const std::string file = dir.Path("landmarks.xml");
  TGeoMap src(nullptr);
  FillLandMarks(src);
  // Written once, outside the timing; both readers then work on this same file.
  src.SaveLandmarks(file, "bench");
  TGeoMap back(nullptr);
  bench::TTimed ours{nullptr, [&] {
                       // The same control is loaded in every round, so the count also shows that a
                       // load replaces the earlier landmarks: if it appended, the second round
                       // would find 200,000.
                       if (!back.LoadLandMarks(file, "") || back.NumLandMarks() != kLandMarks)
                         State.SkipWithError("load failed");
                     }};
#ifdef QUOR_HAVE_LIBXML2
  size_t sink = 0;
  bench::TTimed ref{nullptr, [&] {
                      xmlTextReaderPtr rd = xmlReaderForFile(file.c_str(), nullptr, 0);
                      // Adding up the value lengths makes the reference fetch each attribute value
                      // instead of merely stepping over it.
                      size_t n = 0;
                      // Read returns 1 while there are nodes, 0 at the end and -1 on an error, so
                      // a parse error ends the loop as well.
                      while (xmlTextReaderRead(rd) == 1)
                        if (xmlTextReaderNodeType(rd) == XML_READER_TYPE_ELEMENT)
                          while (xmlTextReaderMoveToNextAttribute(rd) == 1)
                            n += xmlStrlen(xmlTextReaderConstValue(rd));
                      xmlFreeTextReader(rd);
                      sink += n;
                    }};
  bench::ReportRatio(State, ours, ref, 5);
  g_read_ratio = State.counters["ratio"];
  // Keeps the summed lengths observable, so the compiler cannot discard the reference's work.
  benchmark::DoNotOptimize(sink);
#else
  // Without a reference there is no ratio; a single timed load is reported in milliseconds.
  for (auto _ : State) State.counters["ours_ms"] = bench::Seconds(ours, 1) * 1e3;
#endif
}
BENCHMARK(BM_LandMarkFileRead)->Iterations(1)->Unit(benchmark::kMillisecond);

#ifdef QUOR_HAVE_LIBXML2
// The same element and attributes as our writer, numbers formatted the way it formats them.
void WriteWithLibxml2(const TGeoMap& M, const std::string& File) {
  xmlTextWriterPtr w = xmlNewTextWriterFilename(File.c_str(), 0);
  xmlTextWriterStartDocument(w, "1.0", nullptr, nullptr);
  xmlTextWriterStartElement(w, BAD_CAST "gmlandmarks");
  xmlTextWriterWriteAttribute(w, BAD_CAST "sig", BAD_CAST "QuorSuite");
  xmlTextWriterWriteAttribute(w, BAD_CAST "vers", BAD_CAST "1.0");
  xmlTextWriterWriteAttribute(w, BAD_CAST "id", BAD_CAST "bench");
  // Shared by num and hex: each call hands its text to the writer before the next overwrites it.
  // The longest %.17g output has 24 characters, so 64 bytes are ample.
  char buf[64];
  const auto num = [&](const char* Name, double V) {
    // Seventeen significant digits are enough to restore any double exactly, so 0.1 becomes
    // 0.10000000000000001. Whole numbers stay short: 8 is written as 8.
    std::snprintf(buf, sizeof buf, "%.17g", V);
    xmlTextWriterWriteAttribute(w, BAD_CAST Name, BAD_CAST buf);
  };
  const auto hex = [&](const char* Name, TColor C) {
    // Padded to eight digits, so 0xFFFFFF becomes 00FFFFFF.
    std::snprintf(buf, sizeof buf, "%08X", static_cast<unsigned>(C));
    xmlTextWriterWriteAttribute(w, BAD_CAST Name, BAD_CAST buf);
  };
  const auto text = [&](const char* Name, const std::string& V) {
    xmlTextWriterWriteAttribute(w, BAD_CAST Name, BAD_CAST V.c_str());
  };
  for (int i = 1; i <= M.NumLandMarks(); ++i) {
    // L is a local copy, and P and C refer into it, so they are valid only within this pass. The
    // copying counts towards the reference time.
    const TLandMark L = M.GetLandMarkData(i);
    const TSymbolProperties& P = L.SymbolProps;
    const TLMTextProperties& C = L.Caption;
    xmlTextWriterStartElement(w, BAD_CAST "landmark");
    num("lat", L.Latitude);
    num("long", L.Longitude);
    num("alti", L.Altitude);
    // The parameter is a double, so the eight-bit flag is printed as a number and not as a
    // character.
    num("class", L.ClassFlag);
    num("usertag", L.Tag);
    hex("colorfg", P.FGColor);
    hex("colorbg", P.BGColor);
    num("size", P.Size);
    text("transp", P.Transparent ? "TRUE" : "FALSE");
    text("element", LMTypeNames[P.Kind]);
    num("dir", P.Direction);
    num("leng", P.Length);
    text("id", L.Identifier);
    num("date", L.Time);
    text("captext", C.Text);
    num("capsize", C.Size);
    text("capfnm", C.FontName);
    // FillLandMarks sets no font style, so one constant serves for all landmarks.
    text("capfst", "0000");
    hex("capfgcol", C.FGColor);
    hex("capbgcol", C.BGColor);
    text("captransp", C.Transparent ? "TRUE" : "FALSE");
    num("capdir", C.Direction);
    num("capdx", C.dx);
    num("capdy", C.dy);
    num("caphal", C.HAlignment);
    num("capval", C.VAlignment);
    xmlTextWriterEndElement(w);
  }
  // Also closes the root element, which is still open here. Freeing the writer then flushes and
  // closes the file, so both calls belong in the measured time.
  xmlTextWriterEndDocument(w);
  xmlFreeTextWriter(w);
}
#endif

void BM_LandMarkFileWrite(benchmark::State& State) {
  test::ScopedTempFolder dir("quor-geomap-files-bench");
  // Two separate files, so that neither writer touches the other's output between interleaved
  // rounds.
  const std::string file = dir.Path("landmarks.xml"), refFile = dir.Path("libxml2.xml");
  TGeoMap src(nullptr);
  FillLandMarks(src);
  bench::TTimed ours{nullptr, [&] { src.SaveLandmarks(file, "bench"); }};
#ifdef QUOR_HAVE_LIBXML2
  bench::TTimed ref{nullptr, [&] { WriteWithLibxml2(src, refFile); }};
  bench::ReportRatio(State, ours, ref, 5);
  g_write_ratio = State.counters["ratio"];
#else
  for (auto _ : State) State.counters["ours_ms"] = bench::Seconds(ours, 1) * 1e3;
#endif
}
BENCHMARK(BM_LandMarkFileWrite)->Iterations(1)->Unit(benchmark::kMillisecond);

// A 2000 x 1500 JPEG of coloured bands with an equirectangular calibration beside it, loaded
// into a fresh control of 1024 x 768 and drawn once.
void BM_LoadCalibrationWithJpegAndShow(benchmark::State& State) {
  test::ScopedTempFolder dir("quor-geomap-files-bench");
  const std::string jpg = dir.Path("map.jpg"), cal = dir.Path("map.cal");
  TImageData img;
  img.Width = 2000;
  img.Height = 1500;
  img.Pixels.resize(size_t(img.Width) * img.Height);
  // Red follows x, green follows y, and blue is the low byte of x ^ y, which gives the JPEG fine
  // detail to code. Pixel (1000, 750) has red 127, green 127 and blue 262 & 0xFF = 6, so 0x7F7F06.
  for (int y = 0; y < img.Height; ++y)
    for (int x = 0; x < img.Width; ++x)
      img.Pixels[size_t(y) * img.Width + x] = (uint32_t(x * 255 / img.Width) << 16) |
                                               (uint32_t(y * 255 / img.Height) << 8) | uint32_t((x ^ y) & 0xFF);
  const std::vector<uint8_t> bytes = EncodeJPEG(img, 90);
  {
    std::FILE* f = std::fopen(jpg.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }
  {
    // This control only produces the calibration file and is gone before the timing, so the
    // measured one has to take everything from disk.
    TGeoMap m(nullptr);
    m.SetMapImgName(jpg);
    m.SetCalibModel(cmEquiRect);
    // The four corners use the last pixel indexes, 1999 and 1499, not the width and height. Row 0
    // is the top, hence latitude 50 there and 40 at the bottom.
    m.AddCalibPoint(50.0, 0.0, 0, 0);
    m.AddCalibPoint(50.0, 20.0, 1999, 0);
    m.AddCalibPoint(40.0, 0.0, 0, 1499);
    m.AddCalibPoint(40.0, 20.0, 1999, 1499);
    m.SaveCalDataAsXML(cal, "");
  }
  // Construction, loading, drawing and destruction all fall inside the measured step, so no round
  // profits from an image decoded in an earlier one.
  bench::TTimed show{nullptr, [&] {
                       TGeoMap m(nullptr);
                       m.SetBounds(0, 0, 1024, 768);
                       // The width check catches a calibration that loads without its picture,
                       // which would otherwise look like a very fast result.
                       if (!m.LoadCalDataFromXML(cal, "") || m.MapImgWidth() != 2000)
                         State.SkipWithError("calibration or image not loaded");
                       m.ConstructInternalMapImg();
                     }};
  for (auto _ : State) {
    std::vector<double> t;
    // Seven single runs are collected and their median taken, so one slow run does not decide the
    // figure.
    for (int r = 0; r < 7; ++r) t.push_back(bench::Seconds(show, 1));
    g_show_ms = bench::Median(t) * 1e3;
    State.counters["ours_ms"] = g_show_ms;
    State.counters["jpeg_kB"] = bytes.size() / 1024.0;
  }
}
BENCHMARK(BM_LoadCalibrationWithJpegAndShow)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

// The summary follows the benchmarks because it reads the globals they fill. It does not affect
// the exit code: a missed limit still returns 0.
int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (g_read_ratio >= 0)
    std::printf("\nlandmark file of %d, libxml2 reader / ours: %.3f (limit 0.5: %s)\n", kLandMarks,
                g_read_ratio, g_read_ratio >= 0.5 ? "met" : "MISSED");
  // The write ratio is printed for information only; no limit is applied to it.
  if (g_write_ratio >= 0)
    std::printf("landmark file of %d, libxml2 writer / ours: %.3f\n", kLandMarks, g_write_ratio);
  if (g_show_ms > 0)
    std::printf("calibration with a 3-megapixel JPEG loaded and shown: %.1f ms (limit 200 ms: %s)\n",
                g_show_ms, g_show_ms < 200 ? "met" : "MISSED");
  return 0;
}
