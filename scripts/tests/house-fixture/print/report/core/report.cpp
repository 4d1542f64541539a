#include "print/desktop/print_options_dialog.h"
#include "print/engine/prn_printer.h"
