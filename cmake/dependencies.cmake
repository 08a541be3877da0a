find_package(Qt6 6.4 REQUIRED COMPONENTS Core Gui Network PrintSupport Test Widgets)
find_package(LibXml2 REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(ZLIB REQUIRED)
find_package(GTest REQUIRED)

find_package(PkgConfig REQUIRED)
pkg_check_modules(LibZip REQUIRED IMPORTED_TARGET libzip)
pkg_check_modules(Nettle REQUIRED IMPORTED_TARGET nettle)
