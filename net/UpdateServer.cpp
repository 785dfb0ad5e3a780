#include "net/UpdateServer.h"

#include <climits>
#include <cstdlib>

#include "net/UrlStream.h"
#include "support/Log.h"
#include "support/Settings.h"

using namespace FX;

namespace {

const FXchar searchPrefix[] = "rechercherServeur : Message d'erreur internet ";
const FXchar writePrefix[] = "ecrireVersion : Message d'erreur internet ";
const FXchar writeTimeout[] = "ecrireVersion : Dépassement du délai, est ce que internet fonctionne ?";

const FXuint answerSize = 1024;

struct Answer {
  FXString text;   // First line of the body, with its line feed when one came
  bool opened;     // False when the transfer had already ended empty at opening
};

Answer ask(const FXString& pathAndQuery) {
  Answer answer;
  FXchar line[answerSize];
  line[0] = '\0';
  UrlStream stream;
  stream.open(updateServerBase() + pathAndQuery, "r");
  answer.opened = stream.hasTransfer();
  stream.readLine(line, answerSize);
  stream.close();
  answer.text = line;
  return answer;
}

bool failed(const FXString& answer) {
  return answer.empty() || answer.left(3) == "Err";
}

void report(const FXString& message) {
  setLastError(message);
  logMessage(message);
}

// Base-10 reading in the manner of the C library: leading blanks, an optional
// sign, digits up to the first other character; 0 when no digit comes first.
FXint toNumber(const FXString& answer) {
  long long value = strtoll(answer.text(), nullptr, 10);
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<FXint>(value);
}

bool askNumber(const FXString& pathAndQuery, FXint& result) {
  Answer answer = ask(pathAndQuery);
  if (failed(answer.text)) {
    report(searchPrefix + answer.text);
    return false;
  }
  result = toNumber(answer.text);
  return true;
}

bool askText(const FXString& pathAndQuery, FXString& result) {
  Answer answer = ask(pathAndQuery);
  if (failed(answer.text)) {
    report(searchPrefix + answer.text);
    return false;
  }
  result = answer.text;
  return true;
}

FXString decimal(FXint value) {
  return FXStringVal(value, 10);
}

}  // namespace

FXString updateServerBase() {
  FXString setting = Settings::updateServer();
  FXString base;
  if (comparecase(setting, "http://", 7) == 0 || comparecase(setting, "https://", 8) == 0) {
    base = setting;
  } else {
    base = "http://" + setting;
  }
  // The script paths bring their own "/".
  while (base.length() > 0 && base[base.length() - 1] == '/') base.trunc(base.length() - 1);
  return base;
}

FXString percentEncode(const FXString& value) {
  static const FXchar hex[] = "0123456789ABCDEF";
  FXString encoded;
  for (FXint i = 0; i < value.length(); ++i) {
    FXuchar c = static_cast<FXuchar>(value[i]);
    if (((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) || c == '-' || c == '.' || c == '_' || c == '~') {
      encoded.append(static_cast<FXchar>(c));
    } else {
      encoded.append('%');
      encoded.append(hex[c >> 4]);
      encoded.append(hex[c & 15]);
    }
  }
  return encoded;
}

bool readType(const FXString& shop, FXint& flags) {
  return askNumber("/script/read_type?base=" + percentEncode(shop), flags);
}

bool readVersion(const FXString& shop, FXint& version) {
  return askNumber("/script/read_version?base=" + percentEncode(shop), version);
}

bool readVersionMax(const FXString& shop, FXint& version) {
  return askNumber("/script/read_version_max?base=" + percentEncode(shop), version);
}

bool readFichier(FXint version, const FXString& system, FXString& location) {
  return askText("/script/read_fichier?version=" + percentEncode(decimal(version)) + "&system=" +
                     percentEncode(system),
                 location);
}

bool readIp(const FXString& shop, FXString& address) {
  return askText("/script/read_ip?base=" + percentEncode(shop), address);
}

bool ecrireVersion(const FXString& shop, FXint version) {
  Answer answer = ask("/script/write_version?base=" + percentEncode(shop) + "&version=" +
                      percentEncode(decimal(version)));
  // An empty answer is no acknowledgement either: the transfer found nothing
  // to read, only later than the opening.
  if (!answer.opened || answer.text.empty()) {
    setLastError(writeTimeout);
    return false;
  }
  if (answer.text.left(3) == "Err") {
    report(writePrefix + answer.text);
    return false;
  }
  return true;
}
