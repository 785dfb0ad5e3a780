# Embed the window icon, the banner and the contract text in the program
# with the toolkit's reswrap: app_resources.h declares them, app_resources.cpp
# holds the bytes.
find_program(RESWRAP NAMES reswrap-1.6 reswrap REQUIRED)
set(res_dir ${CMAKE_CURRENT_SOURCE_DIR}/resources)
set(res_pictures ${res_dir}/icon.png ${res_dir}/banner.jpg)
set(res_text ${res_dir}/contrat.txt)
set(res_header ${CMAKE_CURRENT_BINARY_DIR}/app_resources.h)
set(res_source ${CMAKE_CURRENT_BINARY_DIR}/app_resources.cpp)

add_custom_command(
  OUTPUT ${res_header} ${res_source}
  COMMAND ${RESWRAP} -i -e -o ${res_header}
          -r selvarIcon ${res_dir}/icon.png -r selvarBanner ${res_dir}/banner.jpg
  COMMAND ${RESWRAP} -i -e -ta -oa ${res_header} -r selvarContract ${res_text}
  COMMAND ${RESWRAP} -e -o ${res_source}
          -r selvarIcon ${res_dir}/icon.png -r selvarBanner ${res_dir}/banner.jpg
  COMMAND ${RESWRAP} -e -ta -oa ${res_source} -r selvarContract ${res_text}
  DEPENDS ${res_pictures} ${res_text}
  COMMENT "Embedding the installer's pictures and contract"
  VERBATIM)

add_library(selvar_app_resources STATIC ${res_source} ${res_header})
target_include_directories(selvar_app_resources PUBLIC ${CMAKE_CURRENT_BINARY_DIR})
