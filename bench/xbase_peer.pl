#!/usr/bin/perl
# The same workload as cdx_bench's first part, through an independent xBase engine (Perl XBase),
# for a comparison measured in the same run: appends without an index, a seek of every key
# through the compound index that cdx_bench left in the folder, and a filtering scan; once
# without locks (exclusive use) and once taking the engine's own lock around every append and
# seek (shared use). Prints "peer_<operation>[_shared] <milliseconds>" per line.
# Usage: xbase_peer.pl N folder   (the folder of "cdx_bench N folder")
use strict;
use warnings;
use XBase;
use Time::HiRes qw(time);

my ($n, $folder) = @ARGV;
die "usage: xbase_peer.pl N folder\n" unless $n && $folder;

# The key names of bench_common.h's BenchKeyName.
sub key_name {
    my ($i) = @_;
    return sprintf("K%010u", ($i * 2654435761) % 4294967296);
}

sub timed {
    my ($name, $work) = @_;
    my $start = time;
    $work->();
    printf "%s %.1f\n", $name, (time - $start) * 1000;
}

for my $shared (0, 1) {
    my $mode = $shared ? "_shared" : "";
    my $path = "$folder/peer$mode.dbf";
    unlink $path;
    my $table = XBase->create(
        name => $path, version => 0x30,
        field_names => [qw(ID NAME AMT DT)], field_types => [qw(N C N D)],
        field_lengths => [8, 30, 12, 8], field_decimals => [0, 0, 2, 0])
        or die XBase->errstr;
    timed("peer_append_noindex$mode", sub {
        for my $i (1 .. $n) {
            $table->lockex or die "lock" if $shared;
            my $amt = sprintf("%.2f", (($i * 7919) % 200001 - 100000) / 100.0);
            $table->set_record($table->last_record + 1, $i, key_name($i), $amt, "20000101");
            $table->unlock if $shared;
        }
    });
    $table->close;

    # Seeks through the index that cdx_bench built over its own table of the same rows.
    my $ours = XBase->new("$folder/benchp.dbf") or die XBase->errstr;
    timed("peer_seek_all$mode", sub {
        my $cursor = $ours->prepare_select_with_index(["$folder/benchp.cdx", "NAME"], "ID")
            or die $ours->errstr;
        for my $i (1 .. $n) {
            $ours->locksh or die "lock" if $shared;
            $cursor->find_eq(key_name($i));
            my ($id) = $cursor->fetch;
            die "seek $i" unless defined $id && $id == $i;
            $ours->unlock if $shared;
        }
    });
    timed("peer_filter_scan$mode", sub {
        my $positive = 0;
        my $cursor = $ours->prepare_select("AMT");
        while (my ($amt) = $cursor->fetch) { ++$positive if $amt > 0; }
    });
    $ours->close;
}
