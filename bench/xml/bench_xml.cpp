// Reading and writing a 50 MB XML document, next to `xmllint --noout` on the same file in the
// same run. Counters: MB/s, peak resident memory (MB) and the time ratio to xmllint.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/settings/atomic_file.h"
#include "support/xml/xml_doc.h"

namespace {

// The document is built and written once, on the first call; later calls return the same path.
// Both cases and the xmllint run therefore read identical bytes, and main deletes the directory
// around it. mkdtemp replaces the X characters in place, which is why the template is a writable
// array.
const std::string& sample_file() {
  static const std::string path = [] {
    char tmpl[] = "/tmp/zrn_bench_xml_XXXXXX";
    std::string dir = mkdtemp(tmpl);
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n<catalog>\r\n";
    // The size is tested before each item, so the text ends a little above 52,428,800 bytes. Each
    // item brings attributes, entities, a comment and a CDATA section.
    for (int i = 0; text.size() < 50u * 1024 * 1024; ++i) {
      std::string n = std::to_string(i);
      text += "  <item id=\"" + n + "\" kind=\"k&amp;" + n + "\">\r\n    <name>Item number " + n +
              " &lt;x&gt;</name>\r\n    <price>" + n + ".50</price>\r\n    <!-- note " + n +
              " -->\r\n    <data><![CDATA[raw <" + n + "> text]]></data>\r\n  </item>\r\n";
    }
    text += "</catalog>\r\n";
    std::string file = dir + "/big.xml";
    zrn::write_file_atomically(file, text, file);
    return file;
  }();
  return path;
}

// On Linux ru_maxrss counts KiB, so 204800 gives 200 MB. It is the peak of the whole process and
// never falls: BM_Write's figure includes whatever BM_Parse reached before it.
double peak_mb() {
  rusage ru{};
  getrusage(RUSAGE_SELF, &ru);
  return static_cast<double>(ru.ru_maxrss) / 1024.0;
}

// Runs the tool once and keeps the time. A failing command gives 0.0, which callers must test
// before dividing. The command string is built before t0, so creating the sample is not counted.
double xmllint_seconds() {
  static const double seconds = [] {
    std::string cmd = "xmllint --noout '" + sample_file() + "'";
    auto t0 = std::chrono::steady_clock::now();
    int rc = std::system(cmd.c_str());
    auto t1 = std::chrono::steady_clock::now();
    return rc == 0 ? std::chrono::duration<double>(t1 - t0).count() : 0.0;
  }();
  return seconds;
}

double file_mb() { return static_cast<double>(std::filesystem::file_size(sample_file())) / (1024.0 * 1024.0); }

void BM_Parse(benchmark::State& state) {
  double total = 0;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    zrn::TXMLDoc doc;
    doc.LOADFROMFILE(sample_file());
    benchmark::DoNotOptimize(doc.child_count());
    // Taken while doc is still alive, so freeing the tree is left out of this total.
    total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  }
  double per_run = total / static_cast<double>(state.iterations());
  state.counters["MB/s"] = file_mb() / per_run;
  state.counters["peak_MB"] = peak_mb();
  state.counters["xmllint_s"] = xmllint_seconds();
  // Seconds per parse over seconds of xmllint: 0.6 against 0.4 gives 1.5, and 0 means there was no
  // xmllint time.
  state.counters["ratio_to_xmllint"] = xmllint_seconds() > 0 ? per_run / xmllint_seconds() : 0;
}
BENCHMARK(BM_Parse)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Write(benchmark::State& state) {
  zrn::TXMLDoc doc;
  doc.LOADFROMFILE(sample_file());
  const std::string out = sample_file() + ".out";
  double total = 0;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    doc.SAVETOFILE(out, false);
    total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  }
  double per_run = total / static_cast<double>(state.iterations());
  // Uses the size of the written file, so it must be read before the remove below.
  state.counters["MB/s"] = static_cast<double>(std::filesystem::file_size(out)) / (1024.0 * 1024.0) / per_run;
  state.counters["peak_MB"] = peak_mb();
  state.counters["ratio_to_xmllint"] = xmllint_seconds() > 0 ? per_run / xmllint_seconds() : 0;
  std::filesystem::remove(out);
}
BENCHMARK(BM_Write)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  std::filesystem::remove_all(std::filesystem::path(sample_file()).parent_path());
  return 0;
}
