# cmake -P: the page, web fonts, icons and service worker around the program in SITE.
set(page "${SOURCE}/src/app/web")
foreach(f index.html page.js more.js style.css manifest.webmanifest)
  file(COPY_FILE "${page}/${f}" "${SITE}/${f}" ONLY_IF_DIFFERENT)
endforeach()

# The counter's faces, from Debian's font packages; Japanese comes from the system's fonts.
file(MAKE_DIRECTORY "${SITE}/fonts" "${SITE}/icons")
foreach(font dseg/DSEG7Classic-Bold.ttf dseg/DSEG14Classic-Bold.ttf dejavu/DejaVuSansCondensed-Bold.ttf)
  get_filename_component(name "${font}" NAME)
  if(NOT EXISTS "/usr/share/fonts/truetype/${font}")
    message(FATAL_ERROR "/usr/share/fonts/truetype/${font} is missing: run scripts/install-deps.sh")
  endif()
  if(NOT name STREQUAL "DejaVuSansCondensed-Bold.ttf")
    file(COPY_FILE "/usr/share/fonts/truetype/${font}" "${SITE}/fonts/${name}" ONLY_IF_DIFFERENT)
  endif()
endforeach()
# The title's words come in DejaVu, and the page waits for it before the splash: only the
# Latin letters, punctuation and symbols the game writes in it (a fifth of the face; a
# character outside falls back to the browser's sans). Whole when fonttools is missing.
set(subset "${SITE}/fonts/DejaVuSansCondensed-Bold.subset.ttf")
foreach(py /usr/bin/python3 python3)
  execute_process(COMMAND ${py} -m fontTools.subset /usr/share/fonts/truetype/dejavu/DejaVuSansCondensed-Bold.ttf
                          "--unicodes=U+0020-007E,U+00A0-017F,U+2010-205E,U+20AC,U+2100-215F,U+2190-21FF,U+2212,U+2460-24FF,U+25A0-25FF,U+2600-26FF,U+2700-27BF"
                          "--layout-features=*" "--output-file=${subset}"
                  RESULT_VARIABLE rc OUTPUT_QUIET ERROR_QUIET)
  if(rc EQUAL 0)
    file(COPY_FILE "${subset}" "${SITE}/fonts/DejaVuSansCondensed-Bold.ttf" ONLY_IF_DIFFERENT)
    break()
  endif()
endforeach()
file(REMOVE "${subset}")
if(NOT rc EQUAL 0)
  message(STATUS "fonttools not found (scripts/install-deps.sh): the web font DejaVu goes whole")
  file(COPY_FILE /usr/share/fonts/truetype/dejavu/DejaVuSansCondensed-Bold.ttf
       "${SITE}/fonts/DejaVuSansCondensed-Bold.ttf" ONLY_IF_DIFFERENT)
endif()
file(COPY_FILE "${NATIVE}/img/Icon/Icon_PALMORA.png" "${SITE}/icons/icon-256.png" ONLY_IF_DIFFERENT)

# Home-screen icons drawn at their sizes by the native asset generator (a maskable one
# for launchers that cut their own shape), and pictures of the game for the install
# prompt, taken by the native game itself on a phone-shaped frame.
get_filename_component(native_build "${NATIVE}" DIRECTORY)
set(assetgen "${native_build}/palmora-assetgen")
if(NOT EXISTS "${assetgen}")
  message(FATAL_ERROR "${assetgen} is missing: build the native resources first (make web does)")
endif()
foreach(icon "180;apple-touch-icon-180.png" "192;icon-192.png" "512;icon-512.png" "512;icon-maskable-512.png;--maskable")
  list(GET icon 0 size)
  list(GET icon 1 name)
  set(flags "")
  list(LENGTH icon n)
  if(n GREATER 2)
    list(GET icon 2 flags)
  endif()
  if(NOT EXISTS "${SITE}/icons/${name}" OR "${assetgen}" IS_NEWER_THAN "${SITE}/icons/${name}")
    execute_process(COMMAND "${assetgen}" --icon ${size} "${SITE}/icons/${name}" ${flags} RESULT_VARIABLE rc)
    if(NOT rc EQUAL 0)
      message(FATAL_ERROR "drawing the ${size} px icon failed")
    endif()
  endif()
endforeach()
set(game "${native_build}/palmora")
file(MAKE_DIRECTORY "${SITE}/screenshots")
if(EXISTS "${game}" AND (NOT EXISTS "${SITE}/screenshots/play.png" OR "${game}" IS_NEWER_THAN "${SITE}/screenshots/play.png"))
  set(shots "${SITE}/screenshots/run")
  file(REMOVE_RECURSE "${shots}")
  file(MAKE_DIRECTORY "${shots}/data")
  # A first start on a 576 x 1024 frame: the login bonus closed, the title, then the machine.
  file(WRITE "${shots}/shots.script" "at 5.4 down 374 360\nat 5.5 up 374 360\nat 7 shot title.png\n"
       "at 7.2 down 288 432\nat 7.3 up 288 432\nat 8.7 down 321 176\nat 8.8 up 321 176\nat 12 shot play.png\n")
  execute_process(COMMAND "${game}" --headless --seed 1 --window 576x1024 --data-dir "${shots}/data"
                          --script "${shots}/shots.script"
                  WORKING_DIRECTORY "${shots}" RESULT_VARIABLE rc OUTPUT_QUIET ERROR_QUIET)
  if(rc EQUAL 0 AND EXISTS "${shots}/title.png" AND EXISTS "${shots}/play.png")
    file(COPY_FILE "${shots}/title.png" "${SITE}/screenshots/title.png")
    file(COPY_FILE "${shots}/play.png" "${SITE}/screenshots/play.png")
  else()
    message(WARNING "the install prompt's pictures could not be taken (${rc})")
  endif()
  file(REMOVE_RECURSE "${shots}")
endif()

# The service worker caches every file of the site (the install prompt's pictures are
# fetched by the browser only when it shows them); its name of the cache changes with
# their contents, so a new build replaces the old cache at the next visit.
file(GLOB_RECURSE files RELATIVE "${SITE}" "${SITE}/*")
list(REMOVE_ITEM files sw.js files.json)
list(FILTER files EXCLUDE REGEX "^screenshots/")
list(SORT files)
set(hashes "")
set(entries "")
set(sizes "")
foreach(f ${files})
  file(SHA256 "${SITE}/${f}" h)
  file(SIZE "${SITE}/${f}" n)
  string(APPEND hashes "${f} ${h}\n")
  string(APPEND entries "  './${f}',\n")
  if(sizes)
    string(APPEND sizes ",\n")
  endif()
  string(APPEND sizes "    \"${f}\": { \"size\": ${n}, \"sha256\": \"${h}\" }")
endforeach()
string(SHA256 version "${hashes}")
string(SUBSTRING "${version}" 0 16 version)
# The file list the page and the service worker check each download against (a cut or
# damaged package is refused, never cached), with the cache's name.
file(WRITE "${SITE}/files.json.new" "{\n  \"cache\": \"palmora-${VERSION}-${version}\",\n  \"files\": {\n${sizes}\n  }\n}\n")
file(COPY_FILE "${SITE}/files.json.new" "${SITE}/files.json" ONLY_IF_DIFFERENT)
file(REMOVE "${SITE}/files.json.new")
string(APPEND entries "  './files.json',\n")
file(READ "${page}/sw.js" sw)
string(REPLACE "@CACHE_VERSION@" "${VERSION}-${version}" sw "${sw}")
string(REPLACE "  @FILES@\n" "${entries}" sw "${sw}")
file(WRITE "${SITE}/sw.js.new" "${sw}")
file(COPY_FILE "${SITE}/sw.js.new" "${SITE}/sw.js" ONLY_IF_DIFFERENT)
file(REMOVE "${SITE}/sw.js.new")
