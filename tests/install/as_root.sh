# Sourced by the install tests, which need root to own the prefix and to act as another
# user: run again under sudo when that needs no password, else skip with the reason.
if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
    exec sudo -n bash "$0" "$@"
  fi
  echo "SKIP: $(basename "$0") needs root or sudo without a password (to own the prefix and act as another user)"
  exit 77
fi
