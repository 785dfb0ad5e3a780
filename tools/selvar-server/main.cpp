// selvar-server: the vendor's update server.
//
//   selvar-server migrate [--db URL]
//   selvar-server import CATALOGUE.json [--db URL]
//   selvar-server serve [--listen ADDR:PORT] [--db URL] [--workers N] [--rate-limit N]
//                       [--max-connections N] [--port-file FILE]
//
// URL is sqlite:FILE (the default is selvar-server.db in the current folder).
// Exit status: 0 done, 1 failure (the reason on the standard error), 2 usage.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "server/DatabaseUrl.h"
#include "server/HttpServer.h"
#include "server/LegacyScripts.h"

namespace {

// Returns 2, the usage exit status, so every caller can write return usage(...) and the reason is
// printed above the usage text.
int usage(const std::string& why) {
  std::fprintf(stderr,
               "%s\n"
               "usage : selvar-server migrate [--db URL]\n"
               "        selvar-server import CATALOGUE.json [--db URL]\n"
               "        selvar-server serve [--listen ADRESSE:PORT] [--db URL] [--workers N] [--rate-limit N]\n"
               "                            [--max-connections N] [--port-file FICHIER]\n"
               "URL : sqlite:FICHIER (par défaut sqlite:selvar-server.db)\n",
               why.c_str());
  return 2;
}

// Returns 1, the failure exit status, after printing the message on the standard error.
int fail(const std::string& message) {
  std::fprintf(stderr, "selvar-server : %s\n", message.c_str());
  return 1;
}

// A whole number in [low, high], or false.
bool number(const std::string& text, unsigned long low, unsigned long high, unsigned long& value) {
  // Taking only digits rejects signs, spaces and empty text, all of which std::stoul would accept
  // or throw on; the nine-digit cap keeps the value below 1000000000, so stoul cannot overflow.
  // For example, "65536" passes this test, becomes 65536 and then fails against a high of 65535.
  if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos || text.size() > 9) return false;
  value = std::stoul(text);
  return value >= low && value <= high;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return usage("commande manquante");
  std::string command = argv[1];
  // The options each command accepts; an option outside its command's list is a usage error, not
  // something ignored.
  const std::map<std::string, std::vector<std::string>> allowed = {
      {"migrate", {"--db"}},
      {"import", {"--db"}},
      {"serve", {"--db", "--listen", "--workers", "--rate-limit", "--max-connections", "--port-file"}}};
  auto known = allowed.find(command);
  if (known == allowed.end()) return usage("commande inconnue : " + command);
  std::map<std::string, std::string> options;
  std::vector<std::string> operands;
  for (int i = 2; i < argc; ++i) {
    std::string a = argv[i];
    // Any argument starting with "--" is an option and always takes the next argument as its
    // value, even one that itself starts with "--". A repeated option keeps its last value.
    if (a.rfind("--", 0) == 0) {
      bool ok = false;
      for (const std::string& o : known->second) ok = ok || o == a;
      if (!ok) return usage("option inconnue pour " + command + " : " + a);
      if (i + 1 >= argc) return usage("valeur manquante pour " + a);
      options[a] = argv[++i];
    } else {
      operands.push_back(a);
    }
  }
  // import needs exactly one operand and the other commands need none. In the else branch operands
  // is non-empty whenever the counts differ, so operands[0] exists.
  if (operands.size() != (command == "import" ? 1u : 0u)) {
    return usage(command == "import" ? "import attend un seul catalogue" : "argument en trop : " + operands[0]);
  }

  // The catalogue is loaded and checked before the database is opened, so a bad file fails without
  // touching the database.
  Catalogue catalogue;
  if (command == "import") {
    catalogue = Catalogue::load(operands[0]);
    if (catalogue.status != CatalogueStatus::Ok) return fail(operands[0] + " : " + catalogue.error);
  }
  HttpServerOptions serve;
  if (command == "serve") {
    unsigned long value = 0;
    std::string listen = options.count("--listen") ? options["--listen"] : "127.0.0.1:8080";
    // rfind splits at the last colon so IPv6 works: "[::1]:8080" gives the address "[::1]" and the
    // port 8080, and the brackets are removed below. Port 0 is accepted.
    std::size_t colon = listen.rfind(':');
    if (colon == std::string::npos || !number(listen.substr(colon + 1), 0, 65535, value)) {
      return usage("--listen attend ADRESSE:PORT : " + listen);
    }
    serve.address = listen.substr(0, colon);
    // The size test leaves a bare "[]" as it is.
    if (serve.address.size() > 2 && serve.address.front() == '[' && serve.address.back() == ']') {
      serve.address = serve.address.substr(1, serve.address.size() - 2);
    }
    serve.port = static_cast<unsigned short>(value);
    if (options.count("--workers")) {
      if (!number(options["--workers"], 1, 256, value)) return usage("--workers attend un nombre de 1 à 256");
      serve.workers = static_cast<unsigned>(value);
    } else {
      // hardware_concurrency returns 0 when it cannot tell, so max keeps at least one worker.
      serve.workers = std::max(1u, std::thread::hardware_concurrency());
    }
    if (options.count("--rate-limit")) {
      if (!number(options["--rate-limit"], 0, 1000000, value)) return usage("--rate-limit attend un nombre (0 : sans limite)");
      serve.rateLimit = static_cast<unsigned>(value);
    }
    if (options.count("--max-connections")) {
      if (!number(options["--max-connections"], 1, 1000000, value)) return usage("--max-connections attend un nombre");
      serve.maxConnections = static_cast<unsigned>(value);
    }
    // operator[] inserts an empty string when --port-file is absent, so portFile is then empty. An
    // absent --db is passed on as an empty string in the same way.
    serve.portFile = options["--port-file"];
  }

  DatabaseUrl::Opened db = DatabaseUrl::open(options["--db"], command == "migrate");
  if (!db.result.ok()) return fail(db.result.message);
  Storage& storage = *db.storage;
  if (command == "migrate") {
    StorageResult r = storage.migrate();
    if (!r.ok()) return fail(r.message);
    std::printf("schéma à jour (version %d)\n", Storage::schemaVersion);
    return 0;
  }
  if (command == "import") {
    StorageResult r = storage.importCatalogue(catalogue);
    if (!r.ok()) return fail(r.message);
    std::printf("%zu magasin(s) et %zu paquet(s) importés\n", catalogue.shops.size(), catalogue.packages.size());
    return 0;
  }
  // serve only checks the schema and never migrates it, so it stops here until migrate has done
  // its work.
  StorageResult schema = storage.checkSchema();
  if (!schema.ok()) return fail(schema.message);
  LegacyScripts scripts(storage);
  HttpServer server(scripts, serve);
  std::string error;
  // Any status other than Stopped counts as a failure, and run has filled in error.
  if (server.run(error) != HttpServerStatus::Stopped) return fail(error);
  return 0;
}
