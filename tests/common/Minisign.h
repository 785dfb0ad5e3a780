#ifndef SELVAR_TESTS_MINISIGN_H
#define SELVAR_TESTS_MINISIGN_H

#include <cstdlib>
#include <fstream>
#include <string>

// The real minisign tool, as a vendor runs it. Paths are quoted for the
// shell; the tests' temporary folders hold no quote.
namespace minisign {

inline bool run(const std::string& arguments) {
  std::string command = "minisign " + arguments + " >/dev/null 2>&1 </dev/null";
  return std::system(command.c_str()) == 0;
}

// True when the tool is installed.
inline bool available() {
  return std::system("minisign -v >/dev/null 2>&1") == 0;
}

// A key pair without password: publicFile (minisign.pub) and secretFile.
inline bool makeKeys(const std::string& publicFile, const std::string& secretFile) {
  return run("-G -f -W -p '" + publicFile + "' -s '" + secretFile + "'");
}

// A key pair whose secret key is encrypted with password (minisign reads
// it twice from its input when that is not a terminal).
inline bool makeKeysWithPassword(const std::string& publicFile, const std::string& secretFile,
                                 const std::string& password) {
  std::string command = "printf '%s\\n%s\\n' '" + password + "' '" + password + "' | minisign -G -f -p '" +
                        publicFile + "' -s '" + secretFile + "' >/dev/null 2>&1";
  return std::system(command.c_str()) == 0;
}

// True when minisign accepts file's signature (file.minisig) with the public key.
inline bool verifies(const std::string& publicFile, const std::string& file) {
  return run("-V -p '" + publicFile + "' -m '" + file + "'");
}

// Signs file into signatureFile: pre-hashed, or the legacy kind.
inline bool sign(const std::string& secretFile, const std::string& file, const std::string& signatureFile,
                 bool legacy = false, const std::string& trustedComment = "") {
  std::string arguments = "-S -s '" + secretFile + "' -m '" + file + "' -x '" + signatureFile + "'";
  if (legacy) arguments += " -l";
  if (!trustedComment.empty()) arguments += " -t '" + trustedComment + "'";
  return run(arguments);
}

// The trusted comment the installer asks of a package (from empty) or of a
// delta from the version from: what the vendor's signing step writes.
inline std::string releaseComment(const std::string& file, int version, int from = 0) {
  std::string text = "selvar product=selvar-win32 version=" + std::to_string(version);
  if (from) text += " from=" + std::to_string(from);
  return text + " file=" + file;
}

// The base64 line of a minisign.pub: what the installer's key setting holds.
inline std::string publicKeyLine(const std::string& publicFile) {
  std::ifstream in(publicFile);
  std::string line;
  std::getline(in, line);  // untrusted comment
  std::getline(in, line);
  return line;
}

// The key id minisign writes in the public key's comment ("minisign public key ID").
inline std::string publicKeyId(const std::string& publicFile) {
  std::ifstream in(publicFile);
  std::string line;
  std::getline(in, line);
  size_t space = line.rfind(' ');
  return space == std::string::npos ? std::string() : line.substr(space + 1);
}

}  // namespace minisign

#endif
