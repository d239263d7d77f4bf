// bannergen: composes a 964 × 340 banner picture for every question of the question table.
//
//   bannergen --csv content/tables/tbquestionconfig.csv --packaged OUT/Assets/App/Sprite/QuesBg
//             --archive OUT/queBanner [--jobs N] [--cache FILE] [--stamp FILE]
//
// With --cache, a banner whose picture description is unchanged since the last run and whose
// file is still there is not drawn again, so editing a few questions redraws only those.
//
// Questions up to 200 go to the packaged folder as {id}.png; later ones to archive folder k
// (k = ceil(id / 100)) as {id}.png, ready to be zipped into queBanner/{k}.zip.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "bannergen/Banner.h"
#include "bannergen/QuestionCsv.h"
#include "bannergen/Theme.h"

namespace fs = std::filesystem;
using namespace bannergen;

namespace {

// Accepts plain ASCII digits only; the empty check matters because all_of is true for an empty
// string.
bool IsNumber(const std::string& s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Removes banners of questions that no longer exist, so a shrunken table leaves no strays.
int RemoveStale(const fs::path& packaged, const fs::path& archive, const std::set<fs::path>& keep) {
  int removed = 0;
  std::error_code ec;
  auto sweep = [&](const fs::path& dir) {
    // Passing ec makes a folder that cannot be opened yield no entries instead of an exception.
    for (auto& e : fs::directory_iterator(dir, ec)) {
      // Only digit-named .png files are candidates, so other files in these folders are left
      // alone. The keep test compares whole paths, which works because the targets are built from
      // the same two root folders that are swept.
      if (e.is_regular_file() && e.path().extension() == ".png" && IsNumber(e.path().stem().string()) &&
          !keep.count(e.path())) {
        fs::remove(e.path(), ec);
        ++removed;
      }
    }
  };
  sweep(packaged);
  for (auto& e : fs::directory_iterator(archive, ec)) {
    if (!e.is_directory() || !IsNumber(e.path().filename().string())) continue;
    sweep(e.path());
    // A folder goes only once it is empty; any file the sweep left keeps it in place.
    if (fs::is_empty(e.path(), ec)) fs::remove(e.path(), ec);
  }
  return removed;
}

// FNV-1a over the markup and the rasteriser's version: equal hashes give equal pictures.
uint64_t Fingerprint(const std::string& svg) {
  SDL_version v;
  // This macro yields the version of the headers compiled against. Mixing it in after the markup
  // makes a rebuild with another SDL_image version redraw the banners.
  SDL_IMAGE_VERSION(&v);
  uint64_t h = 1469598103934665603ull;
  auto mix = [&](unsigned char c) { h = (h ^ c) * 1099511628211ull; };
  for (char c : svg) mix(static_cast<unsigned char>(c));
  for (unsigned char c : {v.major, v.minor, v.patch}) mix(c);
  return h;
}

// Each record is a decimal id and a hexadecimal hash, hence the switch back to std::dec before the
// next id. A file that cannot be opened gives an empty map, so everything is drawn; a malformed
// record ends the reading there.
std::map<int, uint64_t> ReadCache(const fs::path& file) {
  std::map<int, uint64_t> out;
  std::ifstream in(file);
  int id;
  uint64_t h;
  while (in >> id >> std::hex >> h >> std::dec) out[id] = h;
  return out;
}

}  // namespace

// Exit codes: 2 for bad arguments, 1 when the table cannot be read, SDL does not start or a banner
// fails, 0 otherwise.
int main(int argc, char** argv) {
  fs::path csv, packaged, archive, stamp, cacheFile;
  // hardware_concurrency may return 0 when unknown, hence the lower bound. The cap of 8 applies to
  // this default only; --jobs may exceed it.
  unsigned jobs = std::max(1u, std::min(8u, std::thread::hardware_concurrency()));
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto next = [&]() -> std::string {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "bannergen: %s needs a value\n", a.c_str());
        std::exit(2);
      }
      // Advancing i here makes the argument loop skip the value just taken.
      return argv[++i];
    };
    if (a == "--csv") csv = next();
    else if (a == "--packaged") packaged = next();
    else if (a == "--archive") archive = next();
    else if (a == "--stamp") stamp = next();
    else if (a == "--cache") cacheFile = next();
    else if (a == "--jobs") jobs = static_cast<unsigned>(std::max(1, std::atoi(next().c_str())));
    else {
      std::fprintf(stderr, "bannergen: unknown argument %s\n", a.c_str());
      return 2;
    }
  }
  if (csv.empty() || packaged.empty() || archive.empty()) {
    std::fprintf(stderr, "usage: bannergen --csv FILE --packaged DIR --archive DIR [--jobs N] [--cache FILE] [--stamp FILE]\n");
    return 2;
  }
  std::vector<QuestionRow> rows;
  try {
    rows = ReadQuestions(csv);
  } catch (const CsvError& e) {
    std::fprintf(stderr, "bannergen: %s\n", e.what());
    return 1;
  }
  // No SDL subsystem is requested, so no display is needed. IMG_Init returns a mask of the formats
  // that loaded, so the PNG bit is tested.
  if (SDL_Init(0) != 0 || (IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0) {
    std::fprintf(stderr, "bannergen: SDL_image start failed: %s\n", SDL_GetError());
    return 1;
  }
  auto t0 = std::chrono::steady_clock::now();
  std::error_code ec;
  fs::create_directories(packaged, ec);
  fs::create_directories(archive, ec);
  std::set<fs::path> targets;
  std::set<int> archives;
  for (const auto& r : rows) {
    targets.insert(BannerPath(r.id, packaged, archive));
    // Integer division rounds up here: 201 and 300 give folder 3, 301 gives 4.
    if (r.id > kPackagedMax) archives.insert((r.id + 99) / 100);
  }
  // Archive folders are made before the workers start, so these need only write files.
  for (int k : archives) fs::create_directories(archive / std::to_string(k), ec);

  const std::map<int, uint64_t> cache = cacheFile.empty() ? std::map<int, uint64_t>{} : ReadCache(cacheFile);
  // One slot per row, written only by the worker that took that row, so no lock is needed. Zero
  // means there is nothing to record.
  std::vector<uint64_t> prints(rows.size(), 0);
  std::atomic<size_t> next{0};
  std::atomic<int> failures{0}, reused{0};
  std::mutex logMutex;
  auto worker = [&]() {
    // The atomic counter hands each index to exactly one worker, and a quick worker simply takes
    // more rows.
    for (size_t i = next++; i < rows.size(); i = next++) {
      const auto& r = rows[i];
      Theme theme = ChooseTheme(r.id, r.question, r.right, r.describe);
      std::string svg = BannerSvg(r.id, theme);
      fs::path out = BannerPath(r.id, packaged, archive);
      uint64_t print = Fingerprint(svg);
      auto hit = cache.find(r.id);
      std::error_code xec;
      // A matching hash is not enough: a deleted picture must be drawn again. The hash is carried
      // over so that the rewritten cache keeps the entry.
      if (hit != cache.end() && hit->second == print && fs::is_regular_file(out, xec)) {
        prints[i] = print;
        ++reused;
        continue;
      }
      Surface pic = Rasterise(svg);
      fs::path tmp = out;
      tmp += ".part";
      // Write beside the target and rename, so a cut-off build never leaves half a picture.
      bool ok = pic && IMG_SavePNG(pic.get(), tmp.string().c_str()) == 0;
      std::error_code rec;
      if (ok) fs::rename(tmp, out, rec);
      // The hash is kept only after the rename succeeded, so a failed banner is not taken for
      // unchanged on the next run.
      if (ok && !rec) prints[i] = print;
      if (!ok || rec) {
        ++failures;
        std::lock_guard lock(logMutex);
        // SDL keeps its error text per thread, so this message belongs to this worker. It must be
        // printed before the removal below overwrites rec.
        std::fprintf(stderr, "bannergen: question %d: cannot write %s: %s\n", r.id, out.string().c_str(),
                     rec ? rec.message().c_str() : SDL_GetError());
        fs::remove(tmp, rec);
      }
    }
  };
  std::vector<std::thread> pool;
  // No more threads than rows; an empty table still gets one, which finishes at once.
  unsigned n = std::min<unsigned>(jobs, static_cast<unsigned>(std::max<size_t>(1, rows.size())));
  for (unsigned j = 0; j < n; ++j) pool.emplace_back(worker);
  for (auto& t : pool) t.join();
  // Runs after the join, when no worker is writing. Banners that failed are still in targets, so
  // an older picture of theirs survives.
  int removed = RemoveStale(packaged, archive, targets);
  double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  size_t packagedCount = std::count_if(rows.begin(), rows.end(), [](const QuestionRow& r) { return r.id <= kPackagedMax; });
  if (!cacheFile.empty()) {
    // Written afresh from this run's rows, which drops ids that have left the table.
    std::ofstream out(cacheFile, std::ios::trunc);
    for (size_t i = 0; i < rows.size(); ++i)
      if (prints[i]) out << rows[i].id << " " << std::hex << prints[i] << std::dec << "\n";
  }
  std::string extra;
  if (reused) extra += ", " + std::to_string(reused.load()) + " unchanged";
  if (removed) extra += ", " + std::to_string(removed) + " stale removed";
  std::printf("bannergen: %zu banners (%zu packaged, %zu in %zu archives) in %.2f s with %u threads%s\n", rows.size(),
              packagedCount, rows.size() - packagedCount, archives.size(), secs, n, extra.c_str());
  IMG_Quit();
  SDL_Quit();
  // A failure returns before the stamp is written, so the stamp marks only a run in which every
  // banner succeeded.
  if (failures) return 1;
  if (!stamp.empty()) std::ofstream(stamp) << rows.size() << "\n";
  return 0;
}
