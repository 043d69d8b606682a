0 Version 1.1
