#!/bin/sh
# make-certs.sh DIR: a certificate authority and server certificates for the substitute attendance service.
#   ca.pem, ca.key                   the authority, trusted through the program's settings (Taldor/CAFile)
#   server.pem, server.key           for 127.0.0.1 and localhost, signed by the authority
#   otherhost.pem, otherhost.key     signed by the authority for another host name
#   expired.pem, expired.key         for 127.0.0.1, signed by the authority, expired since yesterday
#   selfsigned.pem, selfsigned.key   for 127.0.0.1, signed by itself
set -eu
dir=$1
mkdir -p "$dir"
cd "$dir"

newkey() {
    openssl genpkey -algorithm EC -pkeyopt ec_paramgen_curve:prime256v1 -out "$1.key" 2>/dev/null
}

# signed NAME SUBJECT-ALT-NAMES DAYS
signed() {
    newkey "$1"
    openssl req -new -key "$1.key" -subj "/CN=$1" -out "$1.csr"
    printf 'subjectAltName=%s\nbasicConstraints=CA:FALSE\nextendedKeyUsage=serverAuth\n' "$2" >"$1.ext"
    openssl x509 -req -in "$1.csr" -CA ca.pem -CAkey ca.key -set_serial "$4" -days "$3" -extfile "$1.ext" \
        -out "$1.pem" 2>/dev/null
    rm -f "$1.csr" "$1.ext"
}

newkey ca
openssl req -x509 -key ca.key -subj "/CN=Orvane Demo CA" -days 3650 -out ca.pem \
    -addext basicConstraints=critical,CA:TRUE -addext keyUsage=critical,keyCertSign,cRLSign
signed server "IP:127.0.0.1,DNS:localhost" 825 1
signed otherhost "DNS:other.example" 825 2
signed expired "IP:127.0.0.1,DNS:localhost" -1 3
newkey selfsigned
openssl req -x509 -key selfsigned.key -subj "/CN=127.0.0.1" -days 825 -out selfsigned.pem \
    -addext subjectAltName=IP:127.0.0.1,DNS:localhost
