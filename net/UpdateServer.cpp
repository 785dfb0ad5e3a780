/*
 * Answers the update server queries by fetching one line through UrlStream and grading it. ask
 * reads the first line of a GET on updateServerBase plus a script path. judge turns that line into
 * a ServerReply and logs failures. askNumber and askText write the caller's output only when the
 * query was answered. updateServerHost and updateServerAuthenticated go through updateServerBase,
 * so each call reads the updateServer setting afresh. ecrireVersion grades its answer itself,
 * giving a fixed timeout message when nothing came.
 */
#include "net/UpdateServer.h"

#include <climits>
#include <initializer_list>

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
  bool timedOut;   // A time limit ended the transfer; the text is then empty
};

Answer ask(const FXString& pathAndQuery) {
  Answer answer;
  FXchar line[answerSize];
  // Set empty first because readLine leaves the buffer untouched when nothing could be read; the
  // copy below then gives an empty answer.
  line[0] = '\0';
  UrlStream stream;
  stream.open(updateServerBase() + pathAndQuery, "r");
  answer.opened = stream.hasTransfer();
  // Reads at most answerSize - 1 bytes, so a longer first line is cut to 1023 bytes and close
  // drops the rest of the body.
  stream.readLine(line, answerSize);
  answer.timedOut = stream.timedOut();
  stream.close();
  // A line cut short by a silent server is no answer.
  if (!answer.timedOut) answer.text = line;
  return answer;
}

ServerReply reply(ServerReply::Grade grade, const FXString& message = FXString()) {
  ServerReply r;
  r.grade = grade;
  r.message = message;
  return r;
}

// The grade of a query's answer; a failure's message is logged.
ServerReply judge(const Answer& answer) {
  // The test is case-sensitive: "Erreur..." is refused, "erreur..." is answered.
  if (!answer.text.empty() && answer.text.left(3) != "Err") return reply(ServerReply::Answered);
  const FXString message = searchPrefix + answer.text;
  logMessage(message);
  // A timed-out answer has empty text, so it grades Silent with the bare prefix as its message.
  return reply(answer.text.empty() ? ServerReply::Silent : ServerReply::Refused, message);
}

// timedOut, when given, tells whether a time limit ended the query.
ServerReply askNumber(const FXString& pathAndQuery, FXint& result, bool* timedOut = nullptr) {
  const Answer answer = ask(pathAndQuery);
  if (timedOut) *timedOut = answer.timedOut;
  const ServerReply outcome = judge(answer);
  // The line feed kept in the text ends the digits, so "12\n" gives 12.
  if (outcome.answered()) result = decimalAnswer(answer.text);
  return outcome;
}

FXString shopQuery(const FXchar* script, const FXString& shop) {
  return FXString("/script/") + script + "?base=" + percentEncode(shop);
}

ServerReply askText(const FXString& pathAndQuery, FXString& result) {
  const Answer answer = ask(pathAndQuery);
  const ServerReply outcome = judge(answer);
  if (outcome.answered()) result = answer.text;
  return outcome;
}

FXString decimal(FXint value) {
  return FXStringVal(value, 10);
}

}  // namespace

FXint decimalAnswer(const FXString& answer) {
  const FXchar* c = answer.text();
  while (*c == ' ' || (*c >= '\t' && *c <= '\r')) ++c;
  // Kept in 64 bits so the check sees a value past INT_MAX before it could wrap: "2147483648"
  // returns INT_MAX.
  long long value = 0;
  for (; *c >= '0' && *c <= '9'; ++c) {
    value = value * 10 + (*c - '0');
    if (value > INT_MAX) return INT_MAX;
  }
  return static_cast<FXint>(value);
}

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

FXString updateServerHost() {
  FXString rest = updateServerBase();
  // updateServerBase always carries a scheme, so "://" is found and the scheme is dropped.
  rest = rest.mid(rest.find("://") + 3, rest.length());
  // The authority ends the URL's first part; an account before it is no host.
  for (const FXchar end : {'/', '?', '#'}) {
    if (rest.find(end) >= 0) rest.trunc(rest.find(end));
  }
  // Without "@", rfind gives -1 and mid starts at 0, so nothing is lost; "user:pw@host:8080" keeps
  // "host:8080".
  rest = rest.mid(rest.rfind('@') + 1, rest.length());
  // A bracketed IPv6 literal keeps its brackets and loses only what follows "]", since its colons
  // are not a port separator.
  if (!rest.empty() && rest[0] == '[') return rest.left(rest.find(']') + 1);
  // Without a colon the whole text is the host.
  return rest.before(':');
}

bool updateServerAuthenticated() {
  return comparecase(updateServerBase(), "https://", 8) == 0;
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
      // High nibble, then low nibble: a space (0x20) becomes "%20". Bytes above 127 are encoded
      // one by one, so a two-byte UTF-8 character gives two escapes.
      encoded.append(hex[c >> 4]);
      encoded.append(hex[c & 15]);
    }
  }
  return encoded;
}

ServerReply rechercherServeur(const FXString& shop, FXint& version, FXint& versionMax, FXint& flags) {
  struct Query {
    const FXchar* script;
    FXint& result;
  };
  const Query queries[] = {{"read_version", version}, {"read_version_max", versionMax}, {"read_type", flags}};
  ServerReply all = reply(ServerReply::Answered);
  for (const Query& query : queries) {
    bool timedOut = false;
    const ServerReply one = askNumber(shopQuery(query.script, shop), query.result, &timedOut);
    // Grades are ordered Answered < Refused < Silent, so >= keeps the worst grade and, among
    // equals, the later message. Refused, then Silent, then Answered gives Silent.
    if (one.grade >= all.grade && !one.answered()) all = one;
    // Only a time limit stops the loop; a refusal or an empty body lets the next query run.
    if (timedOut) break;
  }
  return all;
}

ServerReply readType(const FXString& shop, FXint& flags) {
  return askNumber(shopQuery("read_type", shop), flags);
}

ServerReply readVersion(const FXString& shop, FXint& version) {
  return askNumber(shopQuery("read_version", shop), version);
}

ServerReply readVersionMax(const FXString& shop, FXint& version) {
  return askNumber(shopQuery("read_version_max", shop), version);
}

ServerReply readFichier(FXint version, const FXString& system, FXString& location) {
  return askText("/script/read_fichier?version=" + percentEncode(decimal(version)) + "&system=" +
                     percentEncode(system),
                 location);
}

ServerReply readIp(const FXString& shop, FXString& address) {
  return askText(shopQuery("read_ip", shop), address);
}

ServerReply ecrireVersion(const FXString& shop, FXint version) {
  const Answer answer = ask(shopQuery("write_version", shop) + "&version=" +
                            percentEncode(decimal(version)));
  // An empty answer is no acknowledgement either: the transfer found nothing
  // to read, only later than the opening.
  if (!answer.opened || answer.text.empty()) return reply(ServerReply::Silent, writeTimeout);
  if (answer.text.left(3) == "Err") {
    const FXString message = writePrefix + answer.text;
    logMessage(message);
    return reply(ServerReply::Refused, message);
  }
  return reply(ServerReply::Answered);
}
