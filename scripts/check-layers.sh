#!/usr/bin/env bash
# Fails when an #include runs from a lower layer to a higher one:
#   app/, pages/ -> settings/ -> link/ -> protocol/
# with state/ (the shared record) and resources/ (ids) beneath all but the
# byte-level core, which takes standard C++ headers only.
set -u
cd "$(dirname "$0")/.."

allowed() {
    case "$1" in
    protocol) echo "protocol" ;;
    state) echo "state protocol" ;;
    resources) echo "resources" ;;
    link) echo "link state protocol" ;;
    settings) echo "settings link state protocol resources" ;;
    pages) echo "pages settings link state protocol resources" ;;
    app) echo "app pages settings link state protocol resources" ;;
    esac
}

status=0
for layer in protocol state resources link settings pages app; do
    ok=" $(allowed "$layer") "
    while IFS= read -r line; do
        file=${line%%:*}
        target=$(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^/"]*\)\/.*/\1/p' <<<"${line#*:}")
        if [ -n "$target" ] && [[ "$ok" != *" $target "* ]]; then
            echo "$file: $layer/ may not include $target/: ${line#*:}"
            status=1
        fi
    done < <(grep -rn --include='*.h' --include='*.cpp' '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$layer" | sed 's/:[0-9]*:/:/')
done

# The byte-level core builds with the host compiler: no Windows or C headers.
if grep -rn --include='*.h' --include='*.cpp' '^[[:space:]]*#[[:space:]]*include[[:space:]]*<[^>]*\.h>' protocol; then
    echo "protocol/ takes standard C++ headers only"
    status=1
fi
exit $status
