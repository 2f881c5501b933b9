// ZIP write and extract, plain and AES, next to Info-ZIP zip/unzip and 7-Zip on the same tree in
// the same run. The tree is 96 MiB in 240 files (three quarters text-like, one quarter random),
// a scale that keeps the whole program near a minute. Peers run as processes, so every case is
// timed on the wall clock.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "bench/common/ratios.h"
#include "commands/zip/zip_archive.h"
#include "commands/zip/zip_writer.h"

namespace {

namespace fs = std::filesystem;

constexpr int kFiles = 240;
// Integer division: 100,663,296 / 240 gives 419,430 bytes a file, so the tree is 96 bytes short of
// 96 MiB. Rates use Tree::bytes, the sum really written.
constexpr size_t kFileSize = 96u * 1024 * 1024 / kFiles;

// Owns the temporary directory: the constructor fills src, the destructor removes root with every
// archive and output directory the cases put beside it.
struct Tree {
  std::string root;
  std::string src;
  int64_t bytes = 0;
  Tree() {
    std::string tmpl = (fs::temp_directory_path() / "zrnbenchzipXXXXXX").string();
    root = ::mkdtemp(tmpl.data());
    src = root + "/tree";
    // The fixed seed gives the same file contents on every run, so figures can be compared between
    // runs.
    std::mt19937_64 gen(1);
    const char* words[] = {"archive ", "entry ", "deflate ", "header ", "central ", "record ",
                           "payload ", "script ", "window ", "folder "};
    for (int i = 0; i < kFiles; ++i) {
      // Twelve directories of 20 files each.
      const std::string dir = src + "/d" + std::to_string(i % 12);
      fs::create_directories(dir);
      std::string data;
      data.reserve(kFileSize);
      // Every fourth file is random bytes that deflate can hardly shrink. As 12 is a multiple of
      // 4, these 60 files fill directories d3, d7 and d11 alone.
      if (i % 4 == 3) {
        while (data.size() < kFileSize) data.push_back(static_cast<char>(gen()));
      } else {
        while (data.size() < kFileSize) {
          data += words[gen() % 10];
          if (gen() % 9 == 0) data += std::to_string(gen() % 100000) + "\n";
        }
        // The last word or number may run past the limit; cutting it keeps all files the same
        // length.
        data.resize(kFileSize);
      }
      std::ofstream(dir + "/f" + std::to_string(i) + ".dat", std::ios::binary) << data;
      bytes += static_cast<int64_t>(data.size());
    }
  }
  ~Tree() { fs::remove_all(root); }
};

// Built on first use, so the first case to ask for it pays for the setup. The static's destructor
// cleans up at normal exit.
Tree& tree() {
  static Tree t;
  return t;
}

// Runs a peer through the shell with its output discarded. Any non-zero exit, such as a tool that
// is not installed, ends the program, so a failed command never yields a figure.
void sh(const std::string& cmd) {
  if (std::system((cmd + " >/dev/null 2>&1").c_str()) != 0) std::abort();
}

// Makes a fresh handle with the source tree added; an empty password goes with the plain writer.
// ours_write calls it inside the timed loop, just as the peers walk the tree within their timed
// command.
zrn::TZipHandle slot(const std::string& archive, const std::string& password) {
  zrn::TZipHandle h;
  h.in_use = true;
  h.archive = archive;
  h.password = password;
  zrn::ZIPADDDIR(h, tree().src, true);
  return h;
}

void ours_write(benchmark::State& state, bool aes) {
  const std::string zip = tree().root + (aes ? "/ours_aes.zip" : "/ours.zip");
  for (auto _ : state) {
    zrn::TZipHandle h = slot(zip, aes ? "benchpw" : "");
    bool missing = false;
    if (!(aes ? zrn::ZIPWRITEAES(h) : zrn::zip_write_plain(h, missing))) std::abort();
  }
  state.SetBytesProcessed(state.iterations() * tree().bytes);
}

// Reads the archive left by ours_write. If a filter skipped that case, the archive is made here
// before the loop and stays out of the timing.
void ours_extract(benchmark::State& state, bool aes) {
  const std::string zip = tree().root + (aes ? "/ours_aes.zip" : "/ours.zip");
  if (!fs::exists(zip)) {
    zrn::TZipHandle h = slot(zip, aes ? "benchpw" : "");
    bool missing = false;
    aes ? zrn::ZIPWRITEAES(h) : zrn::zip_write_plain(h, missing);
  }
  const std::string out = tree().root + "/out_ours";
  for (auto _ : state) {
    // Clearing the previous output is timed, but peer_extract does the same, so both sides carry
    // that cost.
    fs::remove_all(out);
    if (!zrn::zip_extract(zip, out, aes ? "benchpw" : "")) std::abort();
  }
  state.SetBytesProcessed(state.iterations() * tree().bytes);
}

void peer_write(benchmark::State& state, const std::string& tool) {
  const std::string zip = tree().root + "/peer_" + tool + ".zip";
  for (auto _ : state) {
    // Both zip and 7z update an archive that already exists. Without this removal, later
    // iterations would measure an update instead of a full write.
    fs::remove(zip);
    if (tool == "infozip") sh("cd " + tree().root + " && zip -qr " + zip + " tree");
    if (tool == "7z") sh("cd " + tree().root + " && 7z a -tzip " + zip + " tree");
    if (tool == "7z_aes") sh("cd " + tree().root + " && 7z a -tzip -mem=AES256 -pbenchpw " + zip + " tree");
  }
  state.SetBytesProcessed(state.iterations() * tree().bytes);
}

// The peers unpack the archive written by our own writer, so both sides of a ratio read the same
// bytes.
void peer_extract(benchmark::State& state, const std::string& tool) {
  const std::string zip = tree().root + (tool == "7z_aes" ? "/ours_aes.zip" : "/ours.zip");
  if (!fs::exists(zip)) {
    zrn::TZipHandle h = slot(zip, tool == "7z_aes" ? "benchpw" : "");
    bool missing = false;
    tool == "7z_aes" ? zrn::ZIPWRITEAES(h) : zrn::zip_write_plain(h, missing);
  }
  const std::string out = tree().root + "/out_peer";
  for (auto _ : state) {
    fs::remove_all(out);
    // The o and y switches answer overwrite questions in advance, so no command stops to wait for
    // input.
    if (tool == "unzip") sh("unzip -qo " + zip + " -d " + out);
    if (tool == "7z") sh("7z x -y -o" + out + " " + zip);
    if (tool == "7z_aes") sh("7z x -y -pbenchpw -o" + out + " " + zip);
  }
  state.SetBytesProcessed(state.iterations() * tree().bytes);
}

// Benchmarks run in the order they are registered, so the write cases come first and leave the
// archives that the extract cases reuse. The second argument becomes the label after the slash, as
// in ours_write/plain.
BENCHMARK_CAPTURE(ours_write, plain, false)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK_CAPTURE(peer_write, infozip, std::string("infozip"))->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK_CAPTURE(peer_write, sevenzip, std::string("7z"))->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK_CAPTURE(ours_write, aes, true)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK_CAPTURE(peer_write, sevenzip_aes, std::string("7z_aes"))->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK_CAPTURE(ours_extract, plain, false)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK_CAPTURE(peer_extract, unzip, std::string("unzip"))->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK_CAPTURE(peer_extract, sevenzip, std::string("7z"))->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK_CAPTURE(ours_extract, aes, true)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK_CAPTURE(peer_extract, sevenzip_aes, std::string("7z_aes"))->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

// These names repeat the function and label of the registrations above; a rename has to be made in
// both places.
ZRN_BENCH_MAIN_WITH_RATIOS({"ours_write/plain", "peer_write/infozip"},
                           {"ours_write/plain", "peer_write/sevenzip"},
                           {"ours_write/aes", "peer_write/sevenzip_aes"},
                           {"ours_extract/plain", "peer_extract/unzip"},
                           {"ours_extract/plain", "peer_extract/sevenzip"},
                           {"ours_extract/aes", "peer_extract/sevenzip_aes"})
