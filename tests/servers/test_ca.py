#!/usr/bin/python3
"""Certificates for the TLS tests, made afresh by each test in its own folder.

Usage:
    /usr/bin/python3 test_ca.py DIR

Writes into DIR (PEM files; each server file holds the certificate, then its
key):
    ca.pem           a certificate authority of the test's own
    good.pem         a server certificate from that authority for 127.0.0.1
                     and localhost
    wrong-host.pem   a server certificate from that authority for
                     autre.example only
    self-signed.pem  a certificate for 127.0.0.1 signed by its own key
"""

import datetime
import ipaddress
import os
import sys

from cryptography import x509
from cryptography.hazmat.primitives import hashes, serialization
from cryptography.hazmat.primitives.asymmetric import ec
from cryptography.x509.oid import NameOID


def name(text):
    return x509.Name([x509.NameAttribute(NameOID.COMMON_NAME, text)])


def certificate(subject, key, issuer, issuer_key, alt_names, authority):
    now = datetime.datetime.now(datetime.timezone.utc)
    builder = (x509.CertificateBuilder()
               .subject_name(name(subject))
               .issuer_name(name(issuer))
               .public_key(key.public_key())
               .serial_number(x509.random_serial_number())
               .not_valid_before(now - datetime.timedelta(hours=1))
               .not_valid_after(now + datetime.timedelta(days=2))
               .add_extension(x509.BasicConstraints(ca=authority, path_length=None), critical=True))
    if alt_names:
        builder = builder.add_extension(x509.SubjectAlternativeName(alt_names), critical=False)
    return builder.sign(issuer_key, hashes.SHA256())


def pem(cert, key=None):
    text = cert.public_bytes(serialization.Encoding.PEM)
    if key is not None:
        text += key.private_bytes(serialization.Encoding.PEM, serialization.PrivateFormat.PKCS8,
                                  serialization.NoEncryption())
    return text


def main():
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    local = [x509.IPAddress(ipaddress.ip_address("127.0.0.1")), x509.DNSName("localhost")]
    ca_key = ec.generate_private_key(ec.SECP256R1())
    ca = certificate("Selvar test CA", ca_key, "Selvar test CA", ca_key, None, True)
    files = {"ca.pem": pem(ca)}
    key = ec.generate_private_key(ec.SECP256R1())
    files["good.pem"] = pem(certificate("127.0.0.1", key, "Selvar test CA", ca_key, local, False), key)
    key = ec.generate_private_key(ec.SECP256R1())
    files["wrong-host.pem"] = pem(certificate("autre.example", key, "Selvar test CA", ca_key,
                                              [x509.DNSName("autre.example")], False), key)
    key = ec.generate_private_key(ec.SECP256R1())
    files["self-signed.pem"] = pem(certificate("127.0.0.1", key, "127.0.0.1", key, local, False), key)
    for file_name, text in files.items():
        with open(os.path.join(folder, file_name), "wb") as f:
            f.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main())
