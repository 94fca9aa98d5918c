#!/bin/sh
# The dev backend's test sign-in provider driven the way a browser and a native client drive it,
# with curl: the authorize page redirects to the loopback address with a code, the code and its
# PKCE verifier buy a token, and that token signs a new account up and then in.
set -eu
backend=$1
pid=
work=$(mktemp -d)
trap 'kill $pid 2>/dev/null || true; rm -rf "$work"' EXIT
mkdir -p "$work/data"
cat >"$work/data/devbackend-settings.json" <<JSON
{"PasswordHashIterations": 1000,
 "AccessCodes": {"AuthenticateWithGoogleFunction": "curl-code", "RegisterWithGoogleFunction": "curl-code"}}
JSON
"$backend" --data "$work/data" --port 0 >"$work/backend.log" 2>&1 &
pid=$!
i=0
until grep -q '"BackendHost"' "$work/backend.log" 2>/dev/null; do
  i=$((i + 1)); [ $i -lt 100 ] || { cat "$work/backend.log"; exit 1; }; sleep 0.1
done
host=$(sed -n 's/.*"BackendHost": "\(http[^"]*\)".*/\1/p' "$work/backend.log" | head -n 1)

# The client's PKCE pair: a random verifier and its S256 challenge.
verifier=$(head -c 48 /dev/urandom | base64 | tr '+/' '-_' | tr -d '=\n')
challenge=$(printf '%s' "$verifier" | openssl dgst -sha256 -binary | base64 | tr '+/' '-_' | tr -d '=\n')
redirect="http://127.0.0.1:49152/callback"
query="response_type=code&client_id=emberveil-curl&state=s123&code_challenge=$challenge"
query="$query&code_challenge_method=S256&redirect_uri=http%3A%2F%2F127.0.0.1%3A49152%2Fcallback"

# Without an address the page asks for one; a redirect anywhere but loopback is refused.
curl -s "$host/oauth/authorize?$query" | grep -q 'name="login_hint"'
status=$(curl -s -o /dev/null -w '%{http_code}' \
  "$host/oauth/authorize?response_type=code&client_id=x&state=s&code_challenge=$challenge&code_challenge_method=S256&redirect_uri=http%3A%2F%2Fexample.com%2Fcb&login_hint=pia%40example.test")
[ "$status" = 400 ] || { echo "a non-loopback redirect got $status"; exit 1; }

location=$(curl -s -o /dev/null -w '%{redirect_url}' "$host/oauth/authorize?$query&login_hint=pia%40example.test")
case "$location" in "$redirect?code="*"&state=s123") ;; *) echo "redirect: $location"; exit 1 ;; esac
code=$(printf '%s' "$location" | sed 's/.*code=\([^&]*\).*/\1/')

# A wrong verifier spends the code; a fresh code with the right one buys the token.
curl -s -d grant_type=authorization_code -d "code=$code" -d client_id=emberveil-curl \
  --data-urlencode "redirect_uri=$redirect" -d code_verifier=wrong "$host/oauth/token" | grep -q invalid_grant
curl -s -d grant_type=authorization_code -d "code=$code" -d client_id=emberveil-curl \
  --data-urlencode "redirect_uri=$redirect" -d "code_verifier=$verifier" "$host/oauth/token" | grep -q invalid_grant
location=$(curl -s -o /dev/null -w '%{redirect_url}' "$host/oauth/authorize?$query&login_hint=pia%40example.test")
code=$(printf '%s' "$location" | sed 's/.*code=\([^&]*\).*/\1/')
answer=$(curl -s -d grant_type=authorization_code -d "code=$code" -d client_id=emberveil-curl \
  --data-urlencode "redirect_uri=$redirect" -d "code_verifier=$verifier" "$host/oauth/token")
token=$(printf '%s' "$answer" | sed -n 's/.*"access_token":"\([^"]*\)".*/\1/p')
case "$token" in test:*:pia@example.test) ;; *) echo "token answer: $answer"; exit 1 ;; esac

api() {
  curl -s "$host/api/$1?code=curl-code" -H 'Content-Type: application/json' -d "$2"
}
api AuthenticateWithGoogleFunction "{\"AccessToken\":\"$token\"}" | grep -q '"ReturningPlayer":false'
api RegisterWithGoogleFunction "{\"AccessToken\":\"$token\",\"CharacterName\":\"Pia\",\"ServerId\":1,\"CredentialType\":0,\"Gender\":2,\"BodyItemId\":0,\"BodyItemName\":\"\"}" |
  grep -q '"HasErrors":false'
signedIn=$(api AuthenticateWithGoogleFunction "{\"AccessToken\":\"$token\"}")
printf '%s' "$signedIn" | grep -q '"ReturningPlayer":true' || { echo "$signedIn"; exit 1; }
printf '%s' "$signedIn" | grep -q '"Name":"Pia"'
echo "signed in as Pia through the test provider"
