# The Windows libraries are static archives: each target takes the system
# libraries its archive needs (pkg-config's static link lines for FOX and
# libcurl).
set_property(TARGET PkgConfig::FOX APPEND PROPERTY INTERFACE_LINK_LIBRARIES ${FOX_STATIC_LDFLAGS})

pkg_check_modules(CURL_PC REQUIRED libcurl)
set_property(TARGET CURL::libcurl APPEND PROPERTY INTERFACE_LINK_LIBRARIES ${CURL_PC_STATIC_LDFLAGS})
set_property(TARGET CURL::libcurl APPEND PROPERTY INTERFACE_COMPILE_DEFINITIONS CURL_STATICLIB)

# The sources name FOX's headers as <fox-1.6/...>, and its .pc file gives no
# library folder.
set_property(TARGET PkgConfig::FOX APPEND PROPERTY INTERFACE_INCLUDE_DIRECTORIES ${SELVAR_WINDOWS_PREFIX}/include)
set_property(TARGET PkgConfig::FOX APPEND PROPERTY INTERFACE_LINK_DIRECTORIES ${SELVAR_WINDOWS_PREFIX}/lib)

# libsodium's headers import its functions from a DLL unless told otherwise.
set_property(TARGET PkgConfig::SODIUM APPEND PROPERTY INTERFACE_COMPILE_DEFINITIONS SODIUM_STATIC)
set_property(TARGET PkgConfig::SODIUM APPEND PROPERTY INTERFACE_LINK_LIBRARIES ${SODIUM_STATIC_LDFLAGS})
