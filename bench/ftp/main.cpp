// One timed FTP download through FXFTP2, for bench/ftp.sh.
//
//   bench_ftp HOST[:PORT] REMOTE_FOLDER LOCAL_FOLDER FILE
//
// The account comes from the settings (SELVAR_FTP_USER, SELVAR_FTP_PASSWORD).
// Prints "SECONDS BYTES" for connection, login and download together,
// the span curl's time_total covers; exits 1 when the download failed.

#include <cstdio>

#include "net/FXFTP2.h"

using namespace FX;

int main(int argc, char** argv) {
  if (argc != 5) {
    fprintf(stderr, "usage: %s HOST[:PORT] REMOTE_FOLDER LOCAL_FOLDER FILE\n", argv[0]);
    return 2;
  }
  FXlong start = FXThread::time();
  FXFTP2 ftp(nullptr, FtpConfig::fromSettings(argv[1]));
  if (ftp.download(TransferFile(argv[2], argv[3], argv[4]))) ftp.waitWhilePending();
  const bool ok = ftp.getSuccess();
  FXlong elapsed = FXThread::time() - start;
  if (!ok) {
    fprintf(stderr, "download failed\n");
    return 1;
  }
  printf("%.6f %lld\n", static_cast<double>(elapsed) / 1e9, static_cast<long long>(ftp.getDone()));
  return 0;
}
