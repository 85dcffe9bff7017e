-- Change notifications for every public table of the supabase_realtime publication. Runs as the
-- tables' owner at each start, so tables added by later migrations are picked up.
-- One notification per statement and up to 80 rows, naming only the table, the operation and
-- each row's key and owning user (payloads must stay under 8000 bytes): subscribers re-read the
-- rows under their own claims, so row-level security decides what they see.

create schema if not exists tavrel_realtime;

-- Arguments: the key column, then either 'user_id' or the column that references the parent
-- row and the parent table (whose user_id owns the row).
create or replace function tavrel_realtime.notify_changes() returns trigger
language plpgsql security definer set search_path = '' as $$
declare
    owner_sql text;
begin
    if tg_argv[1] = 'user_id' then
        owner_sql := 'r.user_id::text';
    else
        owner_sql := format('(select p.user_id::text from public.%I p where p.id = r.%I)', tg_argv[2], tg_argv[1]);
    end if;
    execute format(
        'select pg_notify(''tavrel_changes'', json_build_object(''table'', %L, ''type'', %L, ''at'', now(), '
        '''rows'', json_agg(json_build_array(k, o)))::text) '
        'from (select r.%I::text as k, %s as o, (row_number() over () - 1) / 80 as chunk from changed r) x '
        'group by chunk',
        tg_table_name, tg_op, tg_argv[0], owner_sql);
    return null;
end
$$;

do $$
declare
    t record;
    pk text;
    args text;
    parent record;
    op text;
begin
    for t in select p.tablename::text as name, c.oid
             from pg_publication_tables p
             join pg_class c on c.relname = p.tablename
             join pg_namespace n on n.oid = c.relnamespace and n.nspname = p.schemaname
             where p.pubname = 'supabase_realtime' and p.schemaname = 'public'
    loop
        select a.attname into pk
        from pg_index i join pg_attribute a on a.attrelid = i.indrelid and a.attnum = i.indkey[0]
        where i.indrelid = t.oid and i.indisprimary;
        args := null;
        if exists (select 1 from pg_attribute where attrelid = t.oid and attname = 'user_id' and not attisdropped) then
            args := format('%L, %L', pk, 'user_id');
        else
            -- A child table: its owner is the owner of the parent row it references.
            select a.attname as column_name, pc.relname as table_name into parent
            from pg_constraint k
            join pg_attribute a on a.attrelid = k.conrelid and a.attnum = k.conkey[1]
            join pg_class pc on pc.oid = k.confrelid
            where k.conrelid = t.oid and k.contype = 'f'
              and exists (select 1 from pg_attribute u where u.attrelid = k.confrelid and u.attname = 'user_id')
            limit 1;
            if parent.column_name is not null then
                args := format('%L, %L, %L', pk, parent.column_name, parent.table_name);
            end if;
        end if;
        foreach op in array array['insert', 'update', 'delete'] loop
            execute format('drop trigger if exists %I on public.%I', 'tavrel_notify_' || op, t.name);
            if args is not null then
                execute format('create trigger %I after %s on public.%I referencing %s table as changed '
                               'for each statement execute function tavrel_realtime.notify_changes(%s)',
                               'tavrel_notify_' || op, op, t.name,
                               case when op = 'delete' then 'old' else 'new' end, args);
            end if;
        end loop;
    end loop;
end
$$;
