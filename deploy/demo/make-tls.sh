#!/usr/bin/env bash
# Makes the demo song server's certificates: a local CA that the player is told
# to trust, the server's certificate for 127.0.0.1/::1/localhost, and two bad
# ones for the fault tests (right CA but wrong host name; right host name but a
# CA nobody trusts). Whatever exists, still verifies and is not about to expire
# is kept, so a second run only checks.
# Usage: make-tls.sh OUTDIR
set -euo pipefail

if [[ $# -ne 1 ]]; then
  echo "usage: $0 OUTDIR" >&2
  exit 2
fi
command -v openssl >/dev/null 2>&1 || {
  echo "tavro: openssl is missing: run scripts/setup.sh (or apt-get install openssl)" >&2
  exit 1
}
out=$1
mkdir -p -- "$out"
work=$(mktemp -d)
trap 'rm -rf -- "$work"' EXIT

# A certificate is reused only if it still has a day left and chains to its CA.
usable() { # usable CERT [CA]
  [[ -s $1 && -s ${1%.pem}.key ]] || return 1
  openssl x509 -in "$1" -noout -checkend 86400 >/dev/null 2>&1 || return 1
  [[ $# -eq 1 ]] || openssl verify -CAfile "$2" "$1" >/dev/null 2>&1
}

new_key() {
  # P-256 keys: quick to make and to handshake with, and every TLS stack
  # libmpv/FFmpeg may be built with accepts them.
  (umask 077 && openssl genpkey -algorithm EC -pkeyopt ec_paramgen_curve:P-256 -out "$1" 2>/dev/null)
  chmod 600 "$1"
}

# The request config of a certificate: its name, and the v3 extensions given.
write_cnf() { # write_cnf NAME "Common Name" EXTENSION-LINES
  cat >"$work/$1.cnf" <<EOF
[req]
distinguished_name = dn
prompt = no
[dn]
CN = $2
O = TAVRO FM
[ext]
$3
subjectKeyIdentifier = hash
EOF
}

make_ca() { # make_ca NAME "Common Name"
  local name=$1 cn=$2
  echo "tavro: making CA $name ($cn)"
  write_cnf "$name" "$cn" "basicConstraints = critical, CA:TRUE
keyUsage = critical, keyCertSign, cRLSign"
  new_key "$out/$name.key"
  openssl req -new -x509 -config "$work/$name.cnf" -extensions ext -key "$out/$name.key" \
    -days 3650 -sha256 -set_serial "0x$(openssl rand -hex 16)" -out "$out/$name.pem"
}

make_leaf() { # make_leaf NAME CA_NAME "Common Name" SAN
  local name=$1 ca=$2 cn=$3 san=$4
  echo "tavro: making certificate $name ($san), signed by $ca"
  write_cnf "$name" "$cn" "basicConstraints = critical, CA:FALSE
keyUsage = critical, digitalSignature, keyEncipherment
extendedKeyUsage = serverAuth
subjectAltName = $san
authorityKeyIdentifier = keyid"
  new_key "$out/$name.key"
  openssl req -new -config "$work/$name.cnf" -key "$out/$name.key" -out "$work/$name.csr"
  openssl x509 -req -in "$work/$name.csr" -CA "$out/$ca.pem" -CAkey "$out/$ca.key" \
    -set_serial "0x$(openssl rand -hex 16)" -days 825 -sha256 \
    -extfile "$work/$name.cnf" -extensions ext -out "$out/$name.pem" 2>/dev/null
}

echo "tavro: checking TLS files in $out"
usable "$out/ca.pem" || make_ca ca "TAVRO FM Demo CA"
usable "$out/untrusted-ca.pem" || make_ca untrusted-ca "TAVRO FM Untrusted CA"
usable "$out/server.pem" "$out/ca.pem" ||
  make_leaf server ca "127.0.0.1" "IP:127.0.0.1, IP:::1, DNS:localhost"
usable "$out/wronghost.pem" "$out/ca.pem" ||
  make_leaf wronghost ca "wrong.invalid" "DNS:wrong.invalid"
usable "$out/untrusted.pem" "$out/untrusted-ca.pem" ||
  make_leaf untrusted untrusted-ca "127.0.0.1" "IP:127.0.0.1, IP:::1, DNS:localhost"
chmod 600 "$out"/*.key

# The fault tests rely on these exact outcomes, so check them rather than assume.
check() { # check CERT CA expect(ok|fail) [-verify_ip IP | -verify_hostname NAME]
  local cert=$1 ca=$2 expect=$3
  shift 3
  if openssl verify -purpose sslserver "$@" -CAfile "$out/$ca.pem" "$out/$cert.pem" >/dev/null 2>&1; then
    [[ $expect == ok ]] && return 0
  else
    [[ $expect == fail ]] && return 0
  fi
  echo "tavro: $out/$cert.pem: expected verify to $expect against $ca.pem $*; delete $out and run again" >&2
  exit 1
}
check server ca ok -verify_ip 127.0.0.1
check server ca ok -verify_hostname localhost
check wronghost ca ok -verify_hostname wrong.invalid
check wronghost ca fail -verify_ip 127.0.0.1
check untrusted untrusted-ca ok -verify_ip 127.0.0.1
check untrusted ca fail
echo "tavro: TLS files ready in $out (trust $out/ca.pem)"
