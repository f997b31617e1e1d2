[SHP6/SHP6/6 pins 2.54mm]
[SHP2/SHP2/2 pins 2.54mm]
[SHP4/SHP4/4 pins 2.54mm]
