; Opgave: skriv gennemsnittet af to tal (rundet mod 0)
4 6 => 5
-3 7 => 2
10 10 => 10
0 1 => 0      ; 1 delt med 2 er 0
maks 1000     ; de sidste tilfælde skal klares hurtigt
100 -100 => 0
