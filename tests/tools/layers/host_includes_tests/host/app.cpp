#include "tests/support/temp_folder.hpp"
