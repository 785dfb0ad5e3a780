/*
 * Checks the delta update path end to end. ContentHash is compared with libsodium's BLAKE2b-256,
 * ZstdPatch frames must decode to exactly the size expected or be refused, and DeltaManifest must
 * read back what it writes and refuse malformed or unsafe text. The DeltaUpdate fixture installs
 * the first version into two folders, packs both versions and has DeltaMaker make the delta; one
 * folder is then updated by the full package, the other through DeltaStaging, and their hashed
 * trees must match. Hostile, truncated, stopped, disk-filling and killed runs must leave the
 * folder wholly old, or wholly new after a kill past commit, and the recorded version changes only
 * with a successful run.
 */
#include "ArchiveTestUtil.h"
#include "TransactionTestUtil.h"
#include "ZipWriter.h"
#include "archive/ContentHash.h"
#include "archive/DeltaMaker.h"
#include "archive/DeltaManifest.h"
#include "archive/DeltaStaging.h"
#include "archive/FXArchiveCustom.h"
#include "archive/FXArchiveZip.h"
#include "archive/InstallTransaction.h"
#include "archive/PackageStaging.h"
#include "archive/ZstdPatch.h"
#include "common/TinyDisk.h"
#include "support/Platform.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <ostream>
#include <sodium.h>
#include <zstd.h>
#include <sys/stat.h>

using namespace FX;
using namespace archivetest;
using namespace transactiontest;
namespace fs = std::filesystem;

namespace {

// ---- the hashes and the frames ----

TEST(ContentHash, IsBlake2b256AsLibsodiumComputesIt) {
  const std::string text = "tarifs du magasin";
  // The reference is libsodium's generic hash with a 32-byte output and no key; 65 characters hold
  // the 64 hex digits and the terminator.
  unsigned char hash[32];
  crypto_generichash(hash, sizeof hash, reinterpret_cast<const unsigned char*>(text.data()), text.size(), nullptr, 0);
  char hex[65];
  sodium_bin2hex(hex, sizeof hex, hash, sizeof hash);
  // Fed in pieces, the same.
  ContentHash pieces;
  // Cut after 6 bytes, so add() must carry its state across calls for the hex to match the
  // one-shot hash.
  pieces.add(text.data(), 6);
  pieces.add(text.data() + 6, static_cast<FXival>(text.size() - 6));
  EXPECT_EQ(std::string(hex), pieces.text().text());
  EXPECT_EQ(std::string(hex), ContentHash::of(text.data(), static_cast<FXival>(text.size())).text());
  // The 64 lower-case hex digits sodium_bin2hex gives are accepted as hash text.
  EXPECT_TRUE(ContentHash::isHashText(hex));
}

// What ZstdPatch::apply returned together with every byte its sink was handed, kept on refusal as
// well, so a test can check how much output came out before the refusal.
struct Decoded {
  ZstdPatch::Outcome outcome;
  std::string bytes;
};

// Applies FRAME against BASE expecting exactly SIZE bytes; the sink appends each chunk and returns
// true, so decoding is never cut short from this side.
Decoded decode(const std::string& base, const std::string& frame, FXlong size) {
  Decoded d;
  d.outcome = ZstdPatch::apply(reinterpret_cast<const FXuchar*>(base.data()), static_cast<FXival>(base.size()),
                               reinterpret_cast<const FXuchar*>(frame.data()), static_cast<FXival>(frame.size()),
                               size, [&](const FXuchar* data, FXival n) {
                                 d.bytes.append(reinterpret_cast<const char*>(data), static_cast<size_t>(n));
                                 return true;
                               });
  return d;
}

// Makes a frame of DATA against BASE; with an empty base the frame stands alone. A failed make is
// recorded by EXPECT_TRUE and whatever the frame holds is still returned.
std::string encode(const std::string& base, const std::string& data) {
  std::vector<FXuchar> frame;
  EXPECT_TRUE(ZstdPatch::make(reinterpret_cast<const FXuchar*>(base.data()), static_cast<FXival>(base.size()),
                              reinterpret_cast<const FXuchar*>(data.data()), static_cast<FXival>(data.size()), frame));
  return std::string(frame.begin(), frame.end());
}

// A binary with 1 % of its bytes changed in blocks spread over it.
std::string scattered(const std::string& bytes, unsigned seed) {
  std::string changed = bytes;
  // One block of 64 bytes per 6400 bytes: for 2 MiB, 2097152 / 100 = 20971, / 64 = 327 blocks,
  // 20928 bytes; a string under 6400 bytes gets no block and comes back unchanged.
  const size_t block = 64, blocks = bytes.size() / 100 / block;
  for (size_t b = 0; b < blocks; ++b) {
    // The start steps through the string by a fixed stride shifted by SEED, taken modulo size - 64
    // so a block always ends inside it; blocks may overlap, and the same seed always changes the
    // same places.
    size_t at = (b * 7919 + seed * 104729) % (bytes.size() - block);
    // Each block is XORed with a value that differs from block to block.
    for (size_t i = 0; i < block; ++i) changed[at + i] = static_cast<char>(changed[at + i] ^ (0x5a + b));
  }
  return changed;
}

TEST(ZstdPatch, APatchAgainstTheOldBytesIsSmallAndGivesTheNewOnes) {
  const std::string old = makeBytes(2 * 1024 * 1024, 3, true);
  const std::string next = scattered(old, 1);
  const std::string patch = encode(old, next);
  // The same new bytes encoded with no base, as a measure of what the reference to the old bytes
  // saves.
  const std::string alone = encode("", next);
  // Noise does not compress: only the reference to the old bytes makes the patch small.
  EXPECT_LT(patch.size(), next.size() / 20);
  EXPECT_GT(alone.size(), next.size() * 9 / 10);
  Decoded d = decode(old, patch, static_cast<FXlong>(next.size()));
  EXPECT_EQ(ZstdPatch::Done, d.outcome);
  EXPECT_TRUE(d.bytes == next);
  // The frame made without a base decodes against an empty base as well.
  d = decode("", alone, static_cast<FXlong>(next.size()));
  EXPECT_EQ(ZstdPatch::Done, d.outcome);
  EXPECT_TRUE(d.bytes == next);
}

TEST(ZstdPatch, AFrameThatDoesNotGiveExactlyTheSizeIsRefused) {
  // 64 MiB of zeros packed into a few kilobytes: it must stop at the size expected.
  const std::string bomb = encode("", std::string(64 * 1024 * 1024, '\0'));
  // The frame itself is under 64 KiB, so this case is about expansion and not about input size.
  ASSERT_LT(bomb.size(), 64u * 1024);
  struct Case {
    const char* name;
    std::string base, frame;
    FXlong size;
  };
  const std::string old = makeBytes(100000, 5, true), next = scattered(old, 2);
  const std::string patch = encode(old, next);
  // Each frame is faulty against the size given: the bomb expands far past 1000, "abcdef" has 6
  // bytes and is asked for as 5 or 7, the patch is cut in half, two 3-byte frames follow each
  // other where 3 bytes are asked for, and the last is plain text.
  const std::vector<Case> cases = {
      {"bomb", "", bomb, 1000},
      {"one byte short", "", encode("", "abcdef"), 5},
      {"one byte more", "", encode("", "abcdef"), 7},
      {"cut short", old, patch.substr(0, patch.size() / 2), static_cast<FXlong>(next.size())},
      {"two frames", "", encode("", "abc") + encode("", "def"), 3},
      {"not a frame", "", "selvar-delta", 12},
  };
  for (const Case& c : cases) {
    Decoded d = decode(c.base, c.frame, c.size);
    EXPECT_EQ(ZstdPatch::Refused, d.outcome) << c.name;
    // Even when it refuses, the sink never receives more than SIZE bytes: the bound holds while
    // decoding, not only in the outcome.
    EXPECT_LE(static_cast<FXlong>(d.bytes.size()), c.size) << c.name;
  }
}

// ---- the manifest ----

const std::string H1(64, 'a'), H2(64, '0');

TEST(DeltaManifest, ReadsBackWhatItWrites) {
  DeltaManifest m;
  m.folders = {"données", "données/vide"};
  // addFile takes kind, mode, size, two hashes and the path; the Same and Whole entries here pass
  // FXString::null as the second hash.
  m.addFile(DeltaManifest::Same, 0644, 12, H1.c_str(), FXString::null, "lisez moi.txt");
  m.addFile(DeltaManifest::Patch, 0755, 0, H1.c_str(), H2.c_str(), "données/outil");
  m.addFile(DeltaManifest::Whole, 0600, 1 << 20, H2.c_str(), FXString::null, "nouveau.bin");
  m.dropped = {"ancien.txt"};
  m.product = "selvar-win32";
  m.fromVersion = "12";
  m.toVersion = "14";
  const FXString text = m.format();
  DeltaManifest back;
  FXString reason;
  ASSERT_TRUE(back.parse(text.text(), text.length(), reason)) << reason.text();
  // The text formatted from what was parsed equals the text parsed, so format and parse agree line
  // for line.
  EXPECT_EQ(std::string(text.text()), back.format().text());
  EXPECT_EQ(std::string("selvar-win32"), back.product.text());
  EXPECT_EQ(std::string("12"), back.fromVersion.text());
  EXPECT_EQ(std::string("14"), back.toVersion.text());
  ASSERT_EQ(3u, back.files.size());
  // Only entries that carry data are numbered: the Same file gets -1, the Patch and Whole files 0
  // and 1 in the order they were added, hence a data count of 2.
  EXPECT_EQ(-1, back.files[0].data);
  EXPECT_EQ(0, back.files[1].data);
  EXPECT_EQ(1, back.files[2].data);
  EXPECT_EQ(0755u, back.files[1].mode);
  EXPECT_EQ(2, back.dataCount());
}

TEST(DeltaManifest, RefusesWhatIsMalformedOrUnsafe) {
  // HEAD is the first format's header and FILE a valid whole line up to its path, so most cases
  // below change a single thing in an otherwise valid manifest.
  const std::string head = "selvar-delta 1\n";
  const std::string file = "whole 644 5 " + H1 + " ";
  // Refused: paths that leave the folder or could name something else than they seem, a name given
  // twice even in another case, a file that is also a folder or has something below it, modes past
  // 777 or not octal, sizes negative, one past 1 GiB or past 64 bits, hashes short or upper-case,
  // a patch line with one hash, unknown kinds, empty paths, and second-format names missing, out
  // of order or malformed.
  const std::vector<std::pair<const char*, std::string>> cases = {
      {"no header", file + "a\n"},
      {"other version", "selvar-delta 3\n"},
      {"no final newline", head + file + "a"},
      {"parent folder", head + file + "../a\n"},
      {"inner parent", head + file + "x/../../a\n"},
      {"absolute", head + file + "/etc/a\n"},
      {"drive letter", head + file + "c:/a\n"},
      {"backslash", head + file + "x\\..\\a\n"},
      {"dot", head + file + "./a\n"},
      {"empty component", head + file + "x//a\n"},
      {"control character", head + file + "a\tb\n"},
      {"stream name", head + file + "a:b\n"},
      {"named twice", head + file + "a\n" + file + "a\n"},
      {"named twice in another case", head + file + "Lisez.txt\n" + file + "lisez.TXT\n"},
      {"file and folder", head + "folder a\n" + file + "a\n"},
      {"file below a file", head + file + "a\n" + file + "a/b\n"},
      {"unsafe drop", head + "drop ../a\n"},
      {"unsafe folder", head + "folder /a\n"},
      {"mode past 777", head + "whole 1777 5 " + H1 + " a\n"},
      {"mode not octal", head + "whole 648 5 " + H1 + " a\n"},
      {"negative size", head + "whole 644 -5 " + H1 + " a\n"},
      {"size past the limit", head + "whole 644 1073741825 " + H1 + " a\n"},
      {"size overflowing", head + "whole 644 99999999999999999999 " + H1 + " a\n"},
      {"short hash", head + "whole 644 5 " + H1.substr(1) + " a\n"},
      {"upper-case hash", head + "whole 644 5 " + std::string(64, 'A') + " a\n"},
      {"patch without base", head + "patch 644 5 " + H1 + " a\n"},
      {"unknown kind", head + "link 644 5 " + H1 + " a\n"},
      {"empty path", head + file + "\n"},
      // The second format names its product and versions, in order, right after the header.
      {"names missing", "selvar-delta 2\n" + file + "a\n"},
      {"names cut short", "selvar-delta 2\nproduct selvar-win32\nfrom 12\n"},
      {"names out of order", "selvar-delta 2\nfrom 12\nproduct selvar-win32\nto 14\n"},
      {"version not a number", "selvar-delta 2\nproduct selvar-win32\nfrom 12\nto 14b\n"},
      {"version with a leading zero", "selvar-delta 2\nproduct selvar-win32\nfrom 012\nto 14\n"},
      {"product with a blank", "selvar-delta 2\nproduct selvar win32\nfrom 12\nto 14\n"},
      {"names in the first format", head + "product selvar-win32\n"},
  };
  for (const auto& c : cases) {
    DeltaManifest m;
    FXString reason;
    EXPECT_FALSE(m.parse(c.second.data(), static_cast<FXival>(c.second.size()), reason)) << c.first;
    EXPECT_FALSE(reason.empty()) << c.first;
    // A refused parse must give a reason and keep nothing: files, folders and drops stay empty.
    EXPECT_TRUE(m.files.empty() && m.folders.empty() && m.dropped.empty()) << c.first;
  }
}

// ---- a delta update against a full update ----

// Versions of an installation, as folders of files with their modes.
struct FileSpec {
  std::string bytes;
  // Permission bits, given to the file by writeVersion; unused for empty folders.
  unsigned mode;
};
using Version = std::map<std::string, FileSpec>;  // path, or "path/" for an empty folder

// The first version: an executable, an empty file, files in two subfolders, and files that the
// changes below drop or turn into folders.
Version firstVersion() {
  return {
      {"programme.bin", {makeBytes(600000, 1, true), 0755}},
      {"lisezmoi.txt", {makeBytes(3000, 2, false), 0644}},
      {"donnees/tarifs.csv", {makeBytes(20000, 3, false), 0644}},
      {"donnees/vide", {"", 0644}},
      {"outils/script.sh", {"#!/bin/sh\necho bonjour\n", 0755}},
      {"ancien.txt", {"à retirer", 0600}},
      {"aide/index.html", {makeBytes(9000, 4, false), 0644}},
  };
}

struct Change {
  const char* name;
  std::function<void(Version&)> edit;
};

std::ostream& operator<<(std::ostream& os, const Change& c) {
  return os << c.name;
}

// Each change edits a copy of the first version into the second; every one runs against both
// package formats.
const Change changes[] = {
    {"changed", [](Version& v) {
       v["lisezmoi.txt"].bytes += "ajouté à la fin";
       v["donnees/tarifs.csv"].bytes.replace(100, 5, "12,50");
     }},
    {"added", [](Version& v) {
       v["donnees/nouveau.csv"] = {makeBytes(5000, 7, false), 0644};
       v["nouveau/dossier/profond.txt"] = {"profond", 0600};
       // A key ending in '/' is an empty folder; its mode is not used.
       v["journaux/"] = {"", 0};
     }},
    {"dropped", [](Version& v) { v.erase("ancien.txt"); v.erase("aide/index.html"); }},
    {"empty_file", [](Version& v) {
       // An empty file gains bytes, a file loses all of them, and a new empty file appears.
       v["donnees/vide"].bytes = "plus vide";
       v["lisezmoi.txt"].bytes.clear();
       v["neuf_vide"] = {"", 0644};
     }},
    {"file_becomes_folder", [](Version& v) {
       v.erase("ancien.txt");
       // ancien.txt is a file in the first version and a folder here, so the update must remove a
       // file to put a folder at its path.
       v["ancien.txt/dedans.txt"] = {"dedans", 0644};
     }},
    {"folder_becomes_file", [](Version& v) {
       v.erase("outils/script.sh");
       // outils holds only script.sh, so dropping it leaves nothing below outils and the path can
       // become a file.
       v["outils"] = {"un fichier", 0644};
     }},
    {"mode_change", [](Version& v) {
       // Two mode changes, one of them on a file whose bytes do not change.
       v["outils/script.sh"].mode = 0700;
       v["lisezmoi.txt"].mode = 0600;
       v["lisezmoi.txt"].bytes += "!";
     }},
    {"large_binary_scattered", [](Version& v) { v["programme.bin"].bytes = scattered(v["programme.bin"].bytes, 9); }},
    {"nothing", [](Version&) {}},
    {"everything", [](Version& v) {
       // Several kinds of change in one delta: an append, a scattered patch, an addition, a drop
       // and an empty file filled.
       v["lisezmoi.txt"].bytes += "x";
       v["programme.bin"].bytes = scattered(v["programme.bin"].bytes, 4);
       v["ajout.dat"] = {makeBytes(7000, 8, true), 0644};
       v.erase("ancien.txt");
       v["donnees/vide"].bytes = "z";
     }},
};

// Writes VERSION under ROOT: keys ending in '/' become empty folders, the others files with their
// bytes and then their mode.
void writeVersion(const std::string& root, const Version& version) {
  fs::create_directories(root);
  for (const auto& entry : version) {
    if (entry.first.back() == '/') {
      fs::create_directories(root + "/" + entry.first);
      continue;
    }
    writeFile(root + "/" + entry.first, entry.second.bytes);
    fs::permissions(root + "/" + entry.first, static_cast<fs::perms>(entry.second.mode));
  }
}

struct Format {
  const char* name;
  const char* suffix;
  std::function<bool(const std::string&, const std::string&)> pack;
};

// Both package formats; the suffixes .zip and .pkg are what archiveKindOf tells apart under the
// LowerCase rule that DeltaMaker is given.
const Format formats[] = {
    {"zip", ".zip", [](const std::string& f, const std::string& p) { return packFolder<FXArchiveZip>(f, p); }},
    {"custom", ".pkg", [](const std::string& f, const std::string& p) { return packFolder<FXArchiveCustom>(f, p); }},
};

// Two installations of the first version, packages of both versions and the delta.
class DeltaUpdate : public ::testing::Test {
protected:
  TempDir dir;
  // The log is captured so tests can look for the line a refused or stopped run writes.
  LogCapture log{dir};
  // Two installations of the same first version: FULL is updated by the full package, VIADELTA by
  // the delta, and their trees compared.
  std::string full = dir.file("complete"), viaDelta = dir.file("delta");
  // The delta's name ends in ".delta", the suffix the transaction runner checks to stage from a
  // delta package.
  std::string oldPackage, newPackage, delta = dir.file("paquet.from-1.delta");

  // Writes both versions' sources, packs them, installs the old package into both folders and adds
  // a file no package holds, then makes the delta from the two packages, so both folders start
  // identical.
  void prepare(const Format& format, const Version& next) {
    oldPackage = dir.file(std::string("v1") + format.suffix);
    newPackage = dir.file(std::string("v2") + format.suffix);
    writeVersion(dir.file("source1"), firstVersion());
    writeVersion(dir.file("source2"), next);
    ASSERT_TRUE(format.pack(dir.file("source1"), oldPackage));
    ASSERT_TRUE(format.pack(dir.file("source2"), newPackage));
    for (const std::string& folder : {full, viaDelta}) {
      fs::create_directories(folder);
      ASSERT_EQ(InstallTransaction::Installed, InstallTransaction(oldPackage.c_str(), folder.c_str()).run());
      // The shop's own data, which no update touches.
      writeFile(folder + "/donnees/magasin.db", "ventes");
    }
    // DeltaMaker reads both packages under the LowerCase suffix rule, and is given a product name
    // and two versions.
    ASSERT_TRUE(DeltaMaker::make(oldPackage.c_str(), newPackage.c_str(), delta.c_str(), ZipSuffix::LowerCase,
                                   {"selvar-win32", "1", "2"}));
  }

  // The first version installed, and a second whose readme changed packed beside it.
  void prepareReadmeChange() {
    Version next = firstVersion();
    next["lisezmoi.txt"].bytes += "v2";
    prepare(formats[0], next);
  }

  InstallTransaction::Status updateFully() {
    return InstallTransaction(newPackage.c_str(), full.c_str()).run();
  }

  // WHY, when given, receives the delta result the transaction recorded during run, whatever the
  // status.
  InstallTransaction::Status updateByDelta(DeltaApply::Result* why = nullptr) {
    InstallTransaction transaction(DeltaStaging::open(delta.c_str()), viaDelta.c_str());
    InstallTransaction::Status status = transaction.run();
    if (why) *why = transaction.getDeltaResult();
    return status;
  }
};

class DeltaChanges : public DeltaUpdate, public ::testing::WithParamInterface<std::tuple<Change, Format>> {};

TEST_P(DeltaChanges, GiveTheFolderAFullUpdateGives) {
  const Change& change = std::get<0>(GetParam());
  const Format& format = std::get<1>(GetParam());
  Version next = firstVersion();
  change.edit(next);
  prepare(format, next);
  const InstallTransaction::Status fully = updateFully();
  // Whatever status the full update ends with, the delta run must end the same, and both folders
  // must hash alike, the shop file neither package holds included.
  EXPECT_EQ(fully, updateByDelta());
  EXPECT_EQ(hashTree(full), hashTree(viaDelta));
  // The delta carries only what changed: never more than the full package.
  EXPECT_LT(fs::file_size(delta), fs::file_size(newPackage));
}

INSTANTIATE_TEST_SUITE_P(Table, DeltaChanges, ::testing::Combine(::testing::ValuesIn(changes), ::testing::ValuesIn(formats)),
                         [](const ::testing::TestParamInfo<std::tuple<Change, Format>>& info) {
                           return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
                         });

TEST_F(DeltaUpdate, ALargeBinaryWithScatteredChangesTravelsAsASmallPatch) {
  Version next = firstVersion();
  // 600000 bytes give 600000 / 100 / 64 = 93 blocks of 64, 5952 bytes changed, so the delta must
  // stay under a tenth of the full new package.
  next["programme.bin"].bytes = scattered(next["programme.bin"].bytes, 5);
  prepare(formats[0], next);
  EXPECT_LT(fs::file_size(delta), fs::file_size(newPackage) / 10);
  ASSERT_EQ(InstallTransaction::Installed, updateByDelta());
  EXPECT_EQ(next["programme.bin"].bytes, readFile(viaDelta + "/programme.bin"));
}

// What the installation holds that the delta was not made against.
struct Drift {
  const char* name;
  std::function<void(const std::string&)> alter;
};

TEST_F(DeltaUpdate, AnInstallationThatDriftedIsLeftForTheFullPackage) {
  Version next = firstVersion();
  next["programme.bin"].bytes = scattered(next["programme.bin"].bytes, 6);
  next["lisezmoi.txt"].bytes += "v2";
  prepare(formats[0], next);
  const std::vector<Drift> drifts = {
      {"unchanged file edited", [](const std::string& f) { writeFile(f + "/aide/index.html", "modifié"); }},
      {"unchanged file missing", [](const std::string& f) { fs::remove(f + "/outils/script.sh"); }},
      {"unchanged file now a link",
       [](const std::string& f) {
         // The same bytes reached through a link still count as drift.
         fs::rename(f + "/donnees/tarifs.csv", f + "/tarifs.csv");
         fs::create_symlink(f + "/tarifs.csv", f + "/donnees/tarifs.csv");
       }},
      {"patched file edited", [](const std::string& f) { writeFile(f + "/programme.bin", "autre"); }},
      {"patched file missing", [](const std::string& f) { fs::remove(f + "/programme.bin"); }},
  };
  // The delta's base as prepared; each drift starts from a reinstall that must hash the same, so
  // only the drift separates the folder from that base.
  const Tree pristine = hashTree(viaDelta);
  for (const Drift& drift : drifts) {
    fs::remove_all(viaDelta);
    fs::create_directories(viaDelta);
    ASSERT_EQ(InstallTransaction::Installed, InstallTransaction(oldPackage.c_str(), viaDelta.c_str()).run());
    writeFile(viaDelta + "/donnees/magasin.db", "ventes");
    ASSERT_EQ(pristine, hashTree(viaDelta));
    drift.alter(viaDelta);
    const Tree altered = hashTree(viaDelta);
    // Primed with Applied so that a run that never sets the result fails the check below.
    DeltaApply::Result why = DeltaApply::Applied;
    EXPECT_EQ(InstallTransaction::NotApplied, updateByDelta(&why)) << drift.name;
    EXPECT_EQ(DeltaApply::BaseDiffers, why) << drift.name;
    // A refused delta leaves the drifted folder exactly as the drift left it.
    EXPECT_EQ(altered, hashTree(viaDelta)) << drift.name;
  }
}

// ---- hostile deltas ----

struct Hostile {
  const char* name;
  std::vector<ZipEntry> entries;
  DeltaApply::Result why;
};

std::ostream& operator<<(std::ostream& os, const Hostile& h) {
  return os << h.name;
}

std::string hashOf(const std::string& bytes) {
  return ContentHash::of(bytes.data(), static_cast<FXival>(bytes.size())).text();
}

// A delta with one whole-file line for PATH and data/0 holding BYTES as a frame with no base;
// STATED, when not empty, is what the manifest claims instead, in size and hash, so manifest and
// data can disagree.
std::vector<ZipEntry> wholeDelta(const std::string& path, const std::string& bytes, const std::string& stated = "") {
  const std::string& claimed = stated.empty() ? bytes : stated;
  return {ZipEntry("manifest", "selvar-delta 1\nwhole 644 " + std::to_string(claimed.size()) + " " + hashOf(claimed) +
                                   " " + path + "\n"),
          ZipEntry("data/0", encode("", bytes))};
}

std::vector<Hostile> hostileDeltas() {
  // 32 MiB of one byte packed into a small frame.
  const std::string bomb = encode("", std::string(32 * 1024 * 1024, 'A'));
  // The first paths leave the folder; the two expansions claim 10 and 100000 bytes but expand far
  // beyond, and end as Malformed and PatchFailed respectively; "texte" (5 bytes) claimed as "autre
  // chose" (11 bytes) fails on size, claimed as "TEXTE" (5 bytes) on the hash alone; the last
  // three lack an entry or repeat one.
  std::vector<Hostile> cases = {
      {"parent_path", wholeDelta("../dehors.txt", "dehors"), DeltaApply::Malformed},
      {"inner_parent_path", wholeDelta("a/../../dehors.txt", "dehors"), DeltaApply::Malformed},
      {"absolute_path", wholeDelta("/tmp/dehors.txt", "dehors"), DeltaApply::Malformed},
      {"unbounded_expansion",
       {ZipEntry("manifest", "selvar-delta 1\nwhole 644 10 " + hashOf("0123456789") + " gros.bin\n"),
        ZipEntry("data/0", bomb)},
       DeltaApply::Malformed},
      {"expansion_within_the_entry_bound",
       {ZipEntry("manifest", "selvar-delta 1\nwhole 644 100000 " + hashOf(std::string(100000, 'A')) + " gros.bin\n"),
        ZipEntry("data/0", encode("", std::string(64 * 1024 * 1024, 'A')))},
       DeltaApply::PatchFailed},
      {"wrong_result_size", wholeDelta("lisezmoi.txt", "texte", "autre chose"), DeltaApply::PatchFailed},
      {"same_size_wrong_hash", wholeDelta("lisezmoi.txt", "texte", "TEXTE"), DeltaApply::ResultDiffers},
      {"no_data_entry", {ZipEntry("manifest", wholeDelta("a.txt", "a")[0].data)}, DeltaApply::Malformed},
      {"no_manifest", {ZipEntry("data/0", encode("", "a"))}, DeltaApply::Malformed},
      {"entry_twice",
       {ZipEntry("manifest", wholeDelta("a.txt", "a")[0].data), ZipEntry("data/0", encode("", "a")),
        ZipEntry("data/0", encode("", "b"))},
       DeltaApply::Malformed},
  };
  std::vector<ZipEntry> twice = wholeDelta("a.txt", "a");
  // A second line for a.txt with its own data/1, so the only fault is the name given twice.
  twice[0].data += "whole 644 1 " + hashOf("a") + " a.txt\n";
  twice.push_back(ZipEntry("data/1", encode("", "a")));
  cases.push_back({"name_twice", twice, DeltaApply::Malformed});
  return cases;
}

class HostileDelta : public DeltaUpdate, public ::testing::WithParamInterface<Hostile> {};

// Nothing lands outside the staging folder, and the installation stays as it was.
TEST_P(HostileDelta, IsRefusedBeforeTheInstallationChanges) {
  // The installation is written straight from the first version, with no package run, so no state
  // folder exists before the delta.
  writeVersion(full, firstVersion());
  const Tree installed = hashTree(full);
  writeFile(delta, makeZip(GetParam().entries));
  InstallTransaction transaction(DeltaStaging::open(delta.c_str()), full.c_str());
  EXPECT_EQ(InstallTransaction::NotApplied, transaction.run());
  EXPECT_EQ(GetParam().why, transaction.getDeltaResult());
  EXPECT_EQ(installed, hashTree(full));
  // FULL lies in DIR, so ../dehors.txt from it would land at DIR/dehors.txt.
  EXPECT_FALSE(fs::exists(dir.file("dehors.txt")));
  EXPECT_FALSE(fs::exists("/tmp/dehors.txt"));
  // Neither staging nor journal is left behind by a refused delta.
  EXPECT_FALSE(fs::exists(full + "/.selvar/update") || fs::exists(full + "/.selvar/journal"));
}

INSTANTIATE_TEST_SUITE_P(Cases, HostileDelta, ::testing::ValuesIn(hostileDeltas()),
                         [](const ::testing::TestParamInfo<Hostile>& info) { return std::string(info.param.name); });

TEST_F(DeltaUpdate, ATruncatedDeltaIsRefusedWhereverItIsCut) {
  Version next = firstVersion();
  next["lisezmoi.txt"].bytes += "v2";
  next["ajout.bin"] = {makeBytes(40000, 11, true), 0644};
  prepare(formats[0], next);
  const std::string whole = readFile(delta);
  const Tree installed = hashTree(viaDelta);
  // From nothing, through the start and middle, to the last 22 bytes cut, the size of a ZIP
  // end-of-central-directory record with no comment, and the last byte cut; each cut must be
  // Malformed.
  for (size_t cut : {size_t(0), size_t(10), whole.size() / 3, whole.size() / 2, whole.size() - 22, whole.size() - 1}) {
    writeFile(delta, whole.substr(0, cut));
    DeltaApply::Result why = DeltaApply::Applied;
    EXPECT_EQ(InstallTransaction::NotApplied, updateByDelta(&why)) << cut;
    EXPECT_EQ(DeltaApply::Malformed, why) << cut;
    // Each refused run leaves VIADELTA untouched, so every cut is tried against the same base.
    EXPECT_EQ(installed, hashTree(viaDelta)) << cut;
  }
}

// ---- stop and a full disk ----

// A delta run asked to stop once its first file is built.
class StoppingTransaction : public InstallTransaction {
public:
  using InstallTransaction::InstallTransaction;
  // Asks for a stop once the entry with index 1 is written, so the build ends part-way.
  void reached(Step step, FXint index) override {
    if (step == EntryWritten && index == 1) stop();
  }
};

TEST_F(DeltaUpdate, AStopHalfWayThroughTheBuildChangesNothing) {
  Version next = firstVersion();
  // Four added files leave the build entries still to write after the stop.
  for (int i = 0; i < 4; ++i) next["ajout/" + std::to_string(i) + ".bin"] = {makeBytes(30000, 20 + i, false), 0644};
  prepare(formats[0], next);
  const Tree installed = hashTree(viaDelta);
  StoppingTransaction transaction(DeltaStaging::open(delta.c_str()), viaDelta.c_str());
  // Stopped while building the staging, the run reports NotExtracted and the folder keeps its
  // hash.
  EXPECT_EQ(InstallTransaction::NotExtracted, transaction.run());
  EXPECT_TRUE(log.contains("DeltaApply : stopped")) << log.text();
  EXPECT_EQ(installed, hashTree(viaDelta));
  EXPECT_FALSE(fs::exists(viaDelta + "/.selvar/update") || fs::exists(viaDelta + "/.selvar/journal"));
}

// A disk too small for what is to be staged, or filled up while it is
// written, ends a package's run and a delta's alike, the folder as it was:
// the delta is no misfit, and the full package would not fit any better.
struct FullDiskCase {
  const char* name;
  bool byDelta;
  std::function<void(TinyDisk&)> fill;
  InstallTransaction::Status status;
  const char* logged;
};

std::ostream& operator<<(std::ostream& os, const FullDiskCase& c) {
  return os << c.name;
}

class FullDisk : public DeltaUpdate, public ::testing::WithParamInterface<FullDiskCase> {
protected:
  // A tmpfs of 16 MiB and 4000 inodes under DIR; the cases skip when it cannot be mounted.
  TinyDisk disk{dir.file("disque"), "size=16m,nr_inodes=4000"};
};

TEST_P(FullDisk, EndsTheRunWithTheFolderAsItWas) {
  const FullDiskCase& c = GetParam();
  if (!disk.mounted()) GTEST_SKIP() << "no tmpfs can be mounted here";
  // Both installations move onto the small disk before prepare, so the first version is installed
  // there.
  full = dir.file("disque/complete");
  viaDelta = dir.file("disque/delta");
  Version next = firstVersion();
  for (int i = 0; i < 20; ++i) next["ajout/" + std::to_string(i) + ".txt"] = {makeBytes(3000, 40 + i, false), 0644};
  // A 400000-byte binary and 20 small files for the update to stage.
  next["gros.bin"] = {makeBytes(400000, 7, true), 0644};
  prepare(formats[0], next);
  const std::string folder = c.byDelta ? viaDelta : full;
  const Tree installed = hashTree(folder);
  // The disk is filled only after both installs, so only the update runs short.
  c.fill(disk);
  InstallTransaction transaction(c.byDelta ? DeltaStaging::open(delta.c_str()) : PackageStaging::open(newPackage.c_str()),
                                   folder.c_str());
  EXPECT_EQ(c.status, transaction.run());
  EXPECT_TRUE(log.contains(c.logged)) << log.text();
  EXPECT_EQ(installed, hashTree(folder));
  EXPECT_FALSE(fs::exists(folder + "/.selvar/update") || fs::exists(folder + "/.selvar/journal"));
}

// Leaving 8 entries makes a write fail on the device, NoSpaceLeft, with the writer that hit it
// logged; leaving 100000 bytes is refused as DiskFull, the log naming the bytes needed.
INSTANTIATE_TEST_SUITE_P(
    Runs, FullDisk,
    ::testing::Values(
        FullDiskCase{"package_filling_the_disk", false, [](TinyDisk& d) { d.leaveEntries(8); },
                     InstallTransaction::NoSpaceLeft, "FXArchive::toDir : No space left on device"},
        FullDiskCase{"delta_filling_the_disk", true, [](TinyDisk& d) { d.leaveEntries(8); },
                     InstallTransaction::NoSpaceLeft, "DeltaApply : not enough disk space: can't create"},
        FullDiskCase{"delta_too_large_for_the_disk", true, [](TinyDisk& d) { d.leaveBytes(100000); },
                     InstallTransaction::DiskFull, "bytes needed"}),
    [](const ::testing::TestParamInfo<FullDiskCase>& info) { return std::string(info.param.name); });

// ---- the version the folder records ----

TEST_F(DeltaUpdate, TheFolderRecordsTheVersionOfEachSuccessfulRun) {
  prepareReadmeChange();
  // Before any recorded run the version is empty.
  EXPECT_EQ("", std::string(InstallTransaction::installedVersion(viaDelta.c_str()).text()));
  InstallTransaction transaction(DeltaStaging::open(delta.c_str()), viaDelta.c_str());
  transaction.setVersion("14");
  ASSERT_EQ(InstallTransaction::Installed, transaction.run());
  EXPECT_EQ("14", std::string(InstallTransaction::installedVersion(viaDelta.c_str()).text()));
  // A run that does not fit records nothing: the version stays.
  InstallTransaction again(DeltaStaging::open(delta.c_str()), viaDelta.c_str());
  again.setVersion("15");
  // After the first run the folder no longer matches the delta's base, so the same delta is
  // NotApplied and the version stays 14.
  EXPECT_EQ(InstallTransaction::NotApplied, again.run());
  EXPECT_EQ("14", std::string(InstallTransaction::installedVersion(viaDelta.c_str()).text()));
  // A package may not bring a record of its own.
  writeFile(dir.file("source3/installer_version"), "99\n");
  ASSERT_TRUE(packFolder<FXArchiveZip>(dir.file("source3"), dir.file("v3.zip")));
  // A package holding installer_version at its top, the name an older installer gave the record,
  // is refused as NotExtracted.
  EXPECT_EQ(InstallTransaction::NotExtracted, InstallTransaction(dir.file("v3.zip").c_str(), full.c_str()).run());
}

// Whatever another user planted under the record's name is moved aside as a
// replaced file is, never followed or opened; a folder there stops the run
// before anything changes, naming it.
TEST_F(DeltaUpdate, ARecordPlantedAsALinkOrAPipeIsReplacedAndAFolderStopsTheRun) {
  prepareReadmeChange();
  const std::string record = full + "/.selvar/version";
  fs::create_directories(full + "/.selvar");
  fs::permissions(full + "/.selvar", fs::perms::owner_all);
  const std::string elsewhere = dir.file("ailleurs.txt");
  writeFile(elsewhere, "précieux");
  for (const char* planted : {"link", "pipe"}) {
    SCOPED_TRACE(planted);
    fs::remove(record);
    if (std::string(planted) == "link") {
      fs::create_symlink(elsewhere, record);
    } else {
      ASSERT_EQ(0, mkfifo(record.c_str(), 0600));
    }
    InstallTransaction transaction(newPackage.c_str(), full.c_str());
    transaction.setVersion("2");
    // Each plant is replaced: the run installs, records 2, and the file the link pointed at keeps
    // its bytes.
    ASSERT_EQ(InstallTransaction::Installed, transaction.run());
    EXPECT_EQ("2", std::string(InstallTransaction::installedVersion(full.c_str()).text()));
    EXPECT_EQ("précieux", readFile(elsewhere));
  }
  fs::remove(record);
  fs::create_directory(record);
  writeFile(record + "/dedans.txt", "x");
  const Tree before = hashTree(full);
  InstallTransaction transaction(newPackage.c_str(), full.c_str());
  transaction.setVersion("3");
  // A folder under the record's name ends the run as NameTaken, the tree unchanged and the log
  // naming the path.
  EXPECT_EQ(InstallTransaction::NameTaken, transaction.run());
  EXPECT_EQ(before, hashTree(full));
  EXPECT_NE(std::string::npos, log.text().find(".selvar/version' is a folder")) << log.text();
}

// In the state folder, or where an installer before it left the record.
TEST(InstalledVersion, OnlyAPlainVersionIsTaken) {
  // "12" with its newline dropped and "1.4.2-rc_1" are taken; a leading dot, a slash, a blank, 65
  // or more characters, an empty record and a bare newline all give an empty version.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"12\n", "12"},          {"1.4.2-rc_1", "1.4.2-rc_1"}, {"", ""},         {"\n", ""},
      {"../12", ""},           {"12 13", ""},                {".12", ""},      {"12/x", ""},
      {std::string(65, '1'), ""}, {std::string(500, '1'), ""},
  };
  // Each case runs with the record in either place: the state folder or the older installer's
  // file.
  for (const char* record : {".selvar/version", "installer_version"}) {
    SCOPED_TRACE(record);
    TempDir dir;
    for (const auto& c : cases) {
      writeFile(dir.file(record), c.first);
      EXPECT_EQ(c.second, InstallTransaction::installedVersion(dir.path().c_str()).text()) << c.first;
    }
    fs::remove(dir.file(record));
    fs::create_directory(dir.file(record));
    // A folder under the record's name gives an empty version.
    EXPECT_EQ("", std::string(InstallTransaction::installedVersion(dir.path().c_str()).text()));
  }
}

// The record an installer before the state folder left is read, then
// replaced by the first run that records a version; a run that fails keeps it.
TEST_F(DeltaUpdate, AnOlderInstallersRecordMovesIntoTheStateFolder) {
  prepareReadmeChange();
  const std::string older = full + "/installer_version";
  fs::remove_all(full + "/.selvar");
  writeFile(older, "12\n");
  // With no state folder the older record is read.
  EXPECT_EQ("12", std::string(InstallTransaction::installedVersion(full.c_str()).text()));
  // A run that fails, its package absent, leaves the older record byte for byte.
  EXPECT_NE(InstallTransaction::Installed,
            InstallTransaction(dir.file("absent.zip").c_str(), full.c_str()).run());
  EXPECT_EQ("12\n", readFile(older));
  InstallTransaction transaction(newPackage.c_str(), full.c_str());
  transaction.setVersion("14");
  ASSERT_EQ(InstallTransaction::Installed, transaction.run());
  EXPECT_EQ("14\n", readFile(full + "/.selvar/version"));
  // The first recorded run writes the new record with a final newline and removes the older one.
  EXPECT_FALSE(fs::exists(older));
  EXPECT_EQ("14", std::string(InstallTransaction::installedVersion(full.c_str()).text()));
}

// ---- a delta run killed half-way ----

struct DeltaKill {
  const char* name;
  InstallTransaction::Step step;
  int count;  // occurrence of the step at which the process is killed; -1 for the last
  // True when the kill comes after commit, so recovery must finish the new installation.
  bool endsNew;
};

std::ostream& operator<<(std::ostream& os, const DeltaKill& k) {
  return os << k.name;
}

class KilledDelta : public DeltaUpdate, public ::testing::WithParamInterface<DeltaKill> {};

TEST_P(KilledDelta, TheNextStartFindsTheWholeOldOrTheWholeNewInstallation) {
  const DeltaKill& k = GetParam();
  Version next = firstVersion();
  // 30 new files in a new folder, plus two replaced files below.
  for (int i = 0; i < 30; ++i) next["module/f" + std::to_string(i) + ".txt"] = {makeBytes(3000, 20 + i, false), 0644};
  next["lisezmoi.txt"].bytes += "v2";
  next["programme.bin"].bytes = scattered(next["programme.bin"].bytes, 3);
  prepare(formats[0], next);
  const Tree before = hashTree(viaDelta);
  // FULL is updated by the full package only to hash the new tree recovery must reach.
  ASSERT_EQ(InstallTransaction::Installed, updateFully());
  const Tree after = hashTree(full);
  // 33 moves: the new folder, its 30 files and the 2 files replaced.
  const int count = k.count > 0 ? k.count : 33;
  // Runs the delta in a separate runner process, which creates pret at the COUNTth occurrence of
  // STEP and then waits to be killed.
  ASSERT_TRUE(interruptRun(delta, viaDelta, static_cast<int>(k.step), count, dir.file("pret")))
      << "the runner was not killed at the step";
  // Only a kill after Committed rolls forward to Finished; every earlier kill is Undone back to
  // the old tree.
  EXPECT_EQ(k.endsNew ? InstallTransaction::Finished : InstallTransaction::Undone,
            InstallTransaction::recover(viaDelta.c_str()));
  EXPECT_EQ(k.endsNew ? after : before, hashTree(viaDelta));
}

// The kills fall while building (15th entry written), once staged, in the moves (first set aside,
// 16th of 33 moved in, last moved in) and after commit.
INSTANTIATE_TEST_SUITE_P(Phases, KilledDelta, ::testing::Values(
    DeltaKill{"building", InstallTransaction::EntryWritten, 15, false},
    DeltaKill{"staged", InstallTransaction::Staged, 1, false},
    DeltaKill{"first_file_set_aside", InstallTransaction::MovedAside, 1, false},
    DeltaKill{"half_moved", InstallTransaction::MovedIn, 16, false},
    DeltaKill{"last_move_made", InstallTransaction::MovedIn, -1, false},
    DeltaKill{"committed", InstallTransaction::Committed, 1, true}),
    [](const ::testing::TestParamInfo<DeltaKill>& info) { return std::string(info.param.name); });

}  // namespace
