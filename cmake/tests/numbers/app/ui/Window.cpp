// A window that still switches on raw numbers: both ranges are caught.
int run(int id)
{
    switch (id) {
    case 32812: return 1;
    case  57600 : return 2;
    case 1234: return 3;     // not a command number
    case 328120: return 4;   // six digits: not one either
    default: return 0;
    }
}
